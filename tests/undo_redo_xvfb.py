#!/usr/bin/env python3
"""Undo and Redo in a real window: three brush strokes drawn with the real
pointer (xdotool) on a BMP file under Xvfb, three Ctrl+Z, then Ctrl+Y and
Ctrl+Shift+Z. The screen is checked after every key, and the file saved
with Ctrl+S must hold the first two strokes, not the third, and every other
pixel as it was.

Usage: undo_redo_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 160, 120
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
# Three strokes across the white part, picture pixels (zoom 1).
STROKES = [[(15, 20), (105, 20)], [(15, 50), (105, 50)], [(15, 80), (105, 80)]]
# The brush at start-up is 6 pixels wide: rows this far from a stroke keep
# their colour.
REACH = 5


def original(x, y):
    """White where the strokes run, a colour pattern elsewhere."""
    if x < 120 and y < 100:
        return WHITE
    return ((x * 7) % 251, (y * 13) % 241, (x + y) % 199 + 40)


def near(x, y, stroke):
    (x0, y0), (x1, _) = stroke
    return x0 - REACH <= x <= x1 + REACH and abs(y - y0) <= REACH


def expected(x, y, drawn):
    """The picture with the strokes `drawn` (their indices): black on a
    stroke's line, the original away from all of them; None near one, where
    the brush's tip decides."""
    for i in drawn:
        (x0, y0), (x1, _) = STROKES[i]
        if x0 <= x <= x1 and y == y0:
            return BLACK
    if any(near(x, y, STROKES[i]) for i in drawn):
        return None
    return original(x, y)


def mismatch(pixel_at, drawn):
    for y in range(H):
        for x in range(W):
            want = expected(x, y, drawn)
            if want is not None and pixel_at(x, y) != want:
                return (x, y, pixel_at(x, y), want)
    return None


def check(brivo, path):
    brivo_xvfb.save_picture(path, (W, H), original)

    with brivo_xvfb.Session() as s:
        left, top = s.start_on_picture(brivo, path, (W, H))

        def screen_shows(drawn, after):
            # The window repaints after the key: a few tries.
            for _ in range(20):
                time.sleep(0.2)
                img = s.screenshot()
                px = img.load() if img else None
                bad = px and mismatch(lambda x, y: px[left + x, top + y], drawn)
                if px and not bad:
                    return
            raise SystemExit(f"after {after} the screen at {bad[:2]} shows {bad[2]}, "
                             f"not {bad[3]}")

        for i, stroke in enumerate(STROKES):
            s.drag([(left + x, top + y) for x, y in stroke])
            screen_shows(range(i + 1), f"stroke {i + 1}")
        s.focus()
        for undone in range(1, 4):
            s.xdo("key", "--clearmodifiers", "ctrl+z")
            screen_shows(range(3 - undone), f"undo {undone}")
        s.xdo("key", "--clearmodifiers", "ctrl+y")
        screen_shows(range(1), "Ctrl+Y")
        s.xdo("key", "--clearmodifiers", "ctrl+shift+z")
        screen_shows(range(2), "Ctrl+Shift+Z")
        s.save_and_quit()

    saved = Image.open(path)
    if saved.mode != "RGB" or saved.size != (W, H):
        raise SystemExit(f"the saved file is {saved.mode} {saved.size}")
    px = saved.load()
    bad = mismatch(lambda x, y: px[x, y], range(2))
    if bad:
        raise SystemExit(f"the saved file at {bad[:2]} holds {bad[2]}, not {bad[3]}")
    print(f"screen checked after 8 steps; saved: two strokes of three, {W * H} pixels")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-undo-redo-", check)
