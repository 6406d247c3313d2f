#!/usr/bin/env python3
"""Brivo in a real window fills with the real pointer: a white picture opened
from the command line, R and a drag draw a closed rectangle, F and a click
inside it fill it, Ctrl+S and Ctrl+Q. The screen and the saved file, read
with Pillow, must show the rectangle's inside black and everything outside
its outline white.

Usage: fill_tool_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from brivo_xvfb import WHITE  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 200, 150
BLACK = (0, 0, 0)
# The rectangle's corners in picture pixels; the outline may land a pixel
# either side of them, so the checks keep that margin.
FIRST, LAST = (40, 30), (140, 100)
MARGIN = 2


def inside(x, y):
    return (FIRST[0] + MARGIN < x < LAST[0] - MARGIN and
            FIRST[1] + MARGIN < y < LAST[1] - MARGIN)


def outside(x, y):
    return not (FIRST[0] - MARGIN <= x <= LAST[0] + MARGIN and
                FIRST[1] - MARGIN <= y <= LAST[1] + MARGIN)


def expect(pixel_at, where):
    for y in range(H):
        for x in range(W):
            got = pixel_at(x, y)
            if inside(x, y) and got != BLACK:
                raise SystemExit(f"{where}: {x},{y} inside the rectangle is {got}, not filled")
            if outside(x, y) and got != WHITE:
                raise SystemExit(f"{where}: {x},{y} outside the rectangle is {got}")


def check(brivo, path):
    Image.new("RGB", (W, H), WHITE).save(path)
    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        canvas, _ = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        s.focus()
        s.xdo("key", "--clearmodifiers", "r")
        time.sleep(0.3)
        s.drag([(left + FIRST[0], top + FIRST[1]), (left + LAST[0], top + LAST[1])])
        time.sleep(0.3)
        s.focus()
        s.xdo("key", "--clearmodifiers", "f")
        time.sleep(0.3)
        s.xdo("mousemove", left + 90, top + 65, "click", 1)
        time.sleep(0.5)
        shot = s.screenshot().convert("RGB")
        expect(lambda x, y: shot.getpixel((left + x, top + y)), "the screen")
        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    expect(lambda x, y: saved.getpixel((x, y)), "the saved file")
    print(f"the rectangle's inside filled, {W * H} pixels checked on screen and in the file")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-fill-", check)
