#!/usr/bin/env python3
"""Brivo driven from the keyboard alone in a real X server: Tab from the
canvas to a colour square, Space to take its colour, Tab on to the tool bar,
arrows to the line tool and Enter, Tab to its options, arrows to the widest
line and Space, Tab back to the canvas. Each screenshot on the way must show
the focus mark on the control that has the focus and nowhere else; a line
drawn with the pointer and saved with Ctrl+S must be in the chosen colour
and width, read back with Pillow.

Usage: keyboard_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from brivo_xvfb import WHITE  # noqa: E402
from PIL import Image  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BLACK = (0, 0, 0)
RED = (248, 0, 0)  # palette slot 12
BRUSH = 5  # places in the tool strip
LINE = 6


def mark_dots(img, box, base):
    """Pixels inside box (left, top, right, bottom) that are black or white
    beside a pixel of the other, where the screen differs from `base` (the
    screen with the focus elsewhere, or None): the mark's dots taking turns."""
    px = img.load()
    bx = base.load() if base else None
    left, top, right, bottom = box
    n = 0
    for y in range(max(0, top), min(img.size[1], bottom)):
        for x in range(max(0, left), min(img.size[0], right) - 1):
            a, b = px[x, y], px[x + 1, y]
            if {a, b} != {BLACK, WHITE}:
                continue
            n += not bx or bx[x, y] != a or bx[x + 1, y] != b
    return n


def bbox(img, colour, box):
    px = img.load()
    pts = [(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2])
           if px[x, y] == colour]
    if not pts:
        return None
    return (min(p[0] for p in pts), min(p[1] for p in pts),
            max(p[0] for p in pts) + 1, max(p[1] for p in pts) + 1)


def grow(box, d):
    return box[0] - d, box[1] - d, box[2] + d, box[3] + d


def check(brivo, path):
    Image.new("RGB", (160, 100), WHITE).save(path)
    strip = Image.open(os.path.join(ROOT, "res", "bitmaps", "106.bmp"))
    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        canvas, shot = s.wait_for_canvas()
        left, top, right, bottom = canvas
        s.focus()

        def keys(*names):
            for name in names:
                s.xdo("key", "--clearmodifiers", name)

        def screen():
            for _ in range(10):
                img = s.screenshot()
                if img:
                    return img
            raise SystemExit("no screenshot")

        # The bars with the focus on the canvas; the canvas's rim has no
        # other black beside white.
        base = screen()

        def marked(img, box, what):
            if mark_dots(img, box, None if box == rim else base) < 6:
                raise SystemExit(f"no focus mark on {what} at {box}")

        def unmarked(img, box, what):
            if mark_dots(img, box, None if box == rim else base) >= 6:
                raise SystemExit(f"a focus mark left on {what} at {box}")

        rim = (left - 2, top - 2, right + 2, top)
        palette = (0, 0, shot.size[0], top - 2)
        tools = (0, top, left - 2, bottom)
        marked(base, rim, "the canvas at start")

        keys(*["Tab"] * 13)
        shot = screen()
        square = bbox(shot, RED, palette)
        if not square:
            raise SystemExit("no red square in the palette")
        marked(shot, grow(square, 2), "the red square")
        unmarked(shot, rim, "the canvas after Tab")
        keys("space")

        # The rest of the squares and the indicator, then the tool bar.
        keys(*["Tab"] * 9)
        shot = screen()
        brush = brivo_xvfb.find_tool_button(shot, strip, left, BRUSH)
        if not brush:
            raise SystemExit("the brush button is not found")
        marked(shot, (brush[0] - 14, brush[1] - 14, brush[0] + 14, brush[1] + 14), "the brush")
        unmarked(shot, palette, "the palette once the tools have the focus")

        keys("Down", "Left")
        shot = screen()
        line = brivo_xvfb.find_tool_button(shot, strip, left, LINE)
        if not line:
            raise SystemExit("the line button is not found")
        marked(shot, (line[0] - 14, line[1] - 14, line[0] + 14, line[1] + 14), "the line")
        band_before = brivo_xvfb.options_band(shot, left)
        keys("Return")
        shot = screen()
        band = brivo_xvfb.options_band(shot, left)
        if not band or band == band_before:
            raise SystemExit("Enter did not bring the line's options")

        keys("Tab")
        shot = screen()
        panel = grow(band, 6)
        marked(shot, (panel[0], band[1] - 2, panel[2], band[3] + 2), "the first line width")
        keys("Down", "Down", "Down", "space")
        shot = screen()
        widest = brivo_xvfb.options_band(shot, left)
        if not widest or widest[1] <= band[1] + 30:
            raise SystemExit(f"Space did not choose the widest line (band {widest})")
        marked(shot, (panel[0], widest[1] - 2, panel[2], widest[3] + 2), "the widest line")

        keys("Tab")
        shot = screen()
        marked(shot, rim, "the canvas once more")
        unmarked(shot, tools, "the tool bar once the canvas has the focus")

        y = top + 40
        s.drag([(left + 20, y), (left + 120, y)])
        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    column = [saved.getpixel((70, yy)) for yy in range(saved.size[1])]
    red = [yy for yy, c in enumerate(column) if c == RED]
    if len(red) != 7 or red != list(range(red[0], red[0] + 7)) or abs(red[3] - 40) > 1:
        raise SystemExit(f"the saved line is not 7 red rows at y 40: {red}, {set(column)}")
    others = sum(1 for c in saved.getdata() if c not in (WHITE, RED))
    if others:
        raise SystemExit(f"{others} pixels are neither the picture's white nor the line's red")
    print("the keyboard reached every control, the mark showed where it was")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-keys-", check)
