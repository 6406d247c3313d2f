#!/usr/bin/env python3
"""Brivo in a real window writes with the real keyboard and pointer: a white
picture opened from the command line, T and a click open a text box, "Hi"
typed into it, a click outside puts it down, Ctrl+S and Ctrl+Q. The saved
file, read with Pillow, must hold black pixels right of and below the click
and nowhere else.

Usage: text_tool_xvfb.py BRIVO_BINARY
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
AT = (40, 30)
# Two letters of the default size reach no further than this from the click.
REACH = (60, 40)


def ink(pixel_at):
    return [(x, y) for y in range(H) for x in range(W) if pixel_at(x, y) != WHITE]


def check(brivo, path):
    Image.new("RGB", (W, H), WHITE).save(path)
    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        s.wait_for_canvas()
        s.focus()
        s.xdo("key", "--clearmodifiers", "t")
        time.sleep(0.3)
        # The text bar shows above the canvas while the tool is current.
        canvas, _ = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        s.xdo("mousemove", left + AT[0], top + AT[1], "click", 1)
        time.sleep(0.5)
        s.xdo("type", "--delay", "80", "Hi")
        time.sleep(0.5)
        # Nothing is in the picture before it is put down.
        s.xdo("mousemove", left + 180, top + 130, "click", 1)
        time.sleep(0.5)
        shot = s.screenshot().convert("RGB")
        on_screen = ink(lambda x, y: shot.getpixel((left + x, top + y)))
        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    inked = ink(lambda x, y: saved.getpixel((x, y)))
    if len(inked) < 20:
        raise SystemExit(f"the saved file has {len(inked)} pixels of text, expected the letters")
    for x, y in inked:
        if not (AT[0] <= x < AT[0] + REACH[0] and AT[1] <= y < AT[1] + REACH[1]):
            raise SystemExit(f"a text pixel at {x},{y} lies away from the click at {AT}")
    if not any(saved.getpixel(p)[0] < 64 for p in inked):
        raise SystemExit("no pixel of the text is in the drawing colour, black")
    if sorted(on_screen) != sorted(inked):
        raise SystemExit("the screen after the put-down differs from the saved file")
    print(f"'Hi' put down at {AT}: {len(inked)} pixels, the same on screen and in the file")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-text-", check)
