#!/usr/bin/env python3
"""Brivo at zoom 4 in a real window: a picture opened from the command line,
the magnifier and its 4x choice clicked with the real pointer (xdotool), a
stroke drawn, the view scrolled with the wheel until the stroke is out of
sight, a second stroke drawn there, the view scrolled back, Ctrl+S and
Ctrl+Q. The screen must show the picture as saved at every step, and the
saved file must hold both strokes where they were drawn and every other pixel
as it was.

Each picture pixel's colour names its own coordinates, so a screenshot tells
which picture pixel lies under any screen point, however far it is scrolled.

Usage: zoomed_canvas_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from brivo_xvfb import WHITE  # noqa: E402
from PIL import Image  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 240, 200
ZOOM = 4
BLACK = (0, 0, 0)
MAGNIFIER = 3  # its place in the tool strip
# The brush at start-up is 6 work pixels wide, 24 at zoom 4: it blackens up
# to three picture pixels either side of the pointer's.
REACH = 3


def original(x, y):
    """Red and green name the pixel; the white corner lets the canvas be
    found on the first screenshot."""
    if x < 4 and y < 4:
        return WHITE
    return (x, y, 77)


def shown_picture_point(shot, screen):
    """The picture pixel a screen point shows, from its colour."""
    r, g, b = shot.getpixel(screen)
    if b != 77:
        raise SystemExit(f"the screen at {screen} shows {(r, g, b)}, not a picture pixel")
    return r, g


def scroll_shown(shot, left, top):
    """The scroll position in work pixels, from where the first block edge
    right of and below the canvas corner lies."""
    x0, y0 = shown_picture_point(shot, (left, top))
    dx = next(i for i in range(1, ZOOM + 1)
              if shown_picture_point(shot, (left + i, top))[0] != x0)
    dy = next(i for i in range(1, ZOOM + 1)
              if shown_picture_point(shot, (left, top + i))[1] != y0)
    return (x0 + 1) * ZOOM - dx, (y0 + 1) * ZOOM - dy


def near(point, drawn):
    """Within the brush's reach of a drawn pixel: it may be black or not."""
    x, y = point
    return any(abs(x - a) <= REACH and abs(y - b) <= REACH for a, b in drawn)


def expect_shown_as_saved(shot, canvas, scroll, drawn):
    """The canvas shows the picture at zoom 4 from `scroll`: the pixels each
    stroke went through black, the others beyond its reach as they were."""
    left, top, right, bottom = canvas
    px = shot.load()
    for sy in range(top, bottom, 3):
        for sx in range(left, right, 3):
            p = ((sx - left + scroll[0]) // ZOOM, (sy - top + scroll[1]) // ZOOM)
            if p[0] >= W or p[1] >= H:
                continue
            got = px[sx, sy]
            if p in drawn:
                ok = got == BLACK
            elif near(p, drawn):
                ok = got in (BLACK, original(*p))
            else:
                ok = got == original(*p)
            if not ok:
                raise SystemExit(f"screen {sx},{sy} (picture {p}, scrolled {scroll}) shows {got}")


def stroke_points(screen_from, screen_to, canvas, scroll):
    """The picture pixels under a horizontal drag at zoom 4."""
    left, top = canvas[0], canvas[1]
    y = (screen_from[1] - top + scroll[1]) // ZOOM
    first = (screen_from[0] - left + scroll[0]) // ZOOM
    last = (screen_to[0] - left + scroll[0]) // ZOOM
    return {(x, y) for x in range(first, last)}


def check(brivo, path):
    picture = Image.new("RGB", (W, H))
    picture.putdata([original(x, y) for y in range(H) for x in range(W)])
    picture.save(path)
    strip = Image.open(os.path.join(ROOT, "res", "bitmaps", "106.bmp"))

    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        canvas, shot = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        button = brivo_xvfb.find_tool_button(shot, strip, left, MAGNIFIER)
        if not button:
            raise SystemExit("the magnifier's button was not found")
        s.xdo("mousemove", *button, "click", 1)
        time.sleep(0.5)
        band = brivo_xvfb.options_band(s.screenshot(), left)
        if not band or (band[2] - band[0], band[3] - band[1]) != (40, 20):
            raise SystemExit(f"after the magnifier the options band is {band}, not the 1x row")
        # The 4x row, (0, 40)-(40, 62) of the options picture.
        s.xdo("mousemove", band[0] + 20, band[1] + 51, "click", 1)
        time.sleep(0.5)
        shot = s.screenshot()
        # The zoomed picture fills the canvas: it ends where its pixels do,
        # at the scroll bars.
        def picture_pixel(p):
            c = shot.getpixel(p)
            return c[2] == 77 or c == WHITE
        right = next((x for x in range(left, shot.size[0]) if not picture_pixel((x, top + 20))),
                     shot.size[0])
        bottom = next((y for y in range(top, shot.size[1]) if not picture_pixel((left + 20, y))),
                      shot.size[1])
        area = (left, top, right, bottom)
        if (right - left) >= W * ZOOM or (bottom - top) >= H * ZOOM:
            raise SystemExit(f"the canvas {area} holds the whole zoomed picture: nothing to scroll")
        if shown_picture_point(shot, (left + 41, top + 41)) != (10, 10):
            raise SystemExit("at zoom 4 the screen point 41,41 does not show picture pixel 10,10")
        drawn = set()
        expect_shown_as_saved(shot, area, (0, 0), drawn)

        first = ((left + 30, top + 42), (left + 150, top + 42))
        s.drag(list(first))
        drawn |= stroke_points(*first, area, (0, 0))

        # Down and right with the wheel until the first stroke is gone.
        s.xdo("mousemove", left + 100, top + 100, "click", "--repeat", 30, "--delay", 5, 5,
              "click", "--repeat", 30, "--delay", 5, 7)
        time.sleep(0.5)
        shot = s.screenshot()
        scroll = scroll_shown(shot, left, top)
        # Whole tiles (128 work pixels) lie between the first stroke and what
        # the window shows now, so the WorkSurface has let them go.
        if scroll[1] < 2 * 128:
            raise SystemExit(f"the wheel scrolled only to {scroll}")
        expect_shown_as_saved(shot, area, scroll, drawn)
        second = ((left + 20, top + 62), (left + 140, top + 62))
        s.drag(list(second))
        drawn |= stroke_points(*second, area, scroll)
        time.sleep(0.5)
        expect_shown_as_saved(s.screenshot(), area, scroll, drawn)

        # Back to the top left: the first stroke shows again, as drawn.
        s.xdo("mousemove", left + 100, top + 100, "click", "--repeat", 30, "--delay", 5, 4,
              "click", "--repeat", 30, "--delay", 5, 6)
        time.sleep(0.5)
        shot = s.screenshot()
        if shown_picture_point(shot, (left + 41, top + 10)) != (10, 2):
            raise SystemExit("the wheel did not scroll back to the top left")
        expect_shown_as_saved(shot, area, (0, 0), drawn)

        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    px = saved.load()
    missed = sorted(p for p in drawn if px[p] != BLACK)
    if missed:
        raise SystemExit(f"{len(missed)} of {len(drawn)} stroke pixels are not black, "
                         f"first {missed[0]}: {px[missed[0]]}")
    changed = [(x, y) for y in range(H) for x in range(W)
               if px[x, y] != original(x, y) and not near((x, y), drawn)]
    if changed:
        raise SystemExit(f"{len(changed)} pixels away from the strokes changed, first {changed[0]}")
    print(f"zoom 4, scrolled away and back: {len(drawn)} stroke pixels saved, "
          f"{W * H} pixels checked")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-zoomed-", check)
