#!/usr/bin/env python3
"""Brivo in a real window under Xvfb, started on a PNG named on the command
line: a 4-bit palette PNG written by Pillow must show pixel for pixel as
Pillow reads it, and Ctrl+Q must close the unchanged picture without a
question.

Usage: open_png_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 150, 110
COLOURS = [(255, 255, 255)] + [((i * 53) % 256, (i * 97) % 256, (i * 31 + 60) % 256)
                               for i in range(1, 16)]


def check(brivo, bmp_path):
    path = os.path.splitext(bmp_path)[0] + ".png"
    picture = Image.new("P", (W, H))
    picture.putpalette([c for colour in COLOURS for c in colour])
    # White along the top and left edges, where the canvas is found; bands
    # of every colour elsewhere.
    picture.putdata([0 if x < 4 or y < 4 else (x // 9 + y // 7) % 16
                     for y in range(H) for x in range(W)])
    picture.save(path, bits=4)
    expected = Image.open(path).convert("RGB")
    before = open(path, "rb").read()

    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        canvas, shot = s.wait_for_canvas()
        shown = brivo_xvfb.picture_size(shot, canvas)
        if shown != (W, H):
            raise SystemExit(f"the canvas shows a {shown} picture, not the {W}x{H} PNG")
        left, top = canvas[0], canvas[1]
        wrong = [(x, y) for y in range(H) for x in range(W)
                 if shot.getpixel((left + x, top + y)) != expected.getpixel((x, y))]
        if wrong:
            x, y = wrong[0]
            raise SystemExit(f"{len(wrong)} pixels show otherwise than Pillow reads them, first "
                             f"({x}, {y}): {shot.getpixel((left + x, top + y))} for "
                             f"{expected.getpixel((x, y))}")
        s.focus()
        s.xdo("key", "--clearmodifiers", "ctrl+q")
        code = s.wait_for_exit()
        if code != 0:
            raise SystemExit(f"brivo did not close cleanly ({code}):\n{s.log_text()}")
    if open(path, "rb").read() != before:
        raise SystemExit("the PNG changed")
    print(f"shown: {W * H} pixels as Pillow reads them")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-open-png-", check)
