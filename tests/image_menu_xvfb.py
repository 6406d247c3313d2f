#!/usr/bin/env python3
"""The Image menu in a real X server, from the keyboard: on a 37 x 23
picture at 24 bits and on an 8-bit indexed one, Flip Horizontal and Rotate
90 Degrees Right are chosen from the menu (Alt+I and a mnemonic, then Alt+I
and the arrow keys) and then by their keys (Ctrl+Shift+H, Ctrl+Shift+R).
After each, Ctrl+S; Pillow reads the file and must find Pillow's own
transpose of what the file held before, and an indexed file keeps its table
with the indices moved.

Usage: image_menu_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 37, 23
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "LANGUAGE": ""}
FLIP = Image.Transpose.FLIP_LEFT_RIGHT
RIGHT = Image.Transpose.ROTATE_270  # Pillow turns counter-clockwise

# Each step: what it is, the keys that do it, and Pillow's transpose for it.
# Alt+I opens the Image menu with its first item, Flip Horizontal, marked;
# two steps down is Rotate 90 Degrees Right.
STEPS = [
    ("Image > Flip Horizontal by its mnemonic", ["alt+i", "h"], FLIP),
    ("Image > Rotate 90 Degrees Right by the arrows", ["alt+i", "Down", "Down", "Return"], RIGHT),
    ("Ctrl+Shift+H", ["ctrl+shift+h"], FLIP),
    ("Ctrl+Shift+R", ["ctrl+shift+r"], RIGHT),
]


def full_colour():
    """Chance colours, no canvas grey, white at the top-left where the
    canvas is found."""
    rng = random.Random(37)
    picture = Image.new("RGB", (W, H))
    picture.putdata([(255, 255, 255) if x < 3 and y < 3 else
                     (rng.randrange(256), rng.randrange(256), rng.randrange(128))
                     for y in range(H) for x in range(W)])
    return picture


def indexed():
    """256 entries, entry 0 white; chance indices, 0 at the top-left."""
    rng = random.Random(23)
    table = [255, 255, 255]
    for _ in range(255):
        table += [rng.randrange(256), rng.randrange(256), rng.randrange(128)]
    picture = Image.new("P", (W, H))
    picture.putpalette(table)
    picture.putdata([0 if x < 3 and y < 3 else rng.randrange(1, 256)
                     for y in range(H) for x in range(W)])
    return picture


def differences(got, want):
    """What differs between two Pillow pictures of one mode, or None."""
    if got.mode != want.mode:
        return f"mode {got.mode}, not {want.mode}"
    if got.size != want.size:
        return f"size {got.size}, not {want.size}"
    if got.mode == "P" and got.getpalette()[:768] != want.getpalette()[:768]:
        return "a changed table"
    for i, (g, w) in enumerate(zip(got.getdata(), want.getdata())):
        if g != w:
            return f"{g} at {(i % want.size[0], i // want.size[0])}, not {w}"
    return None


def saved_as(path, want, tries=40):
    """Waits for the file to hold `want`; returns the last difference."""
    why = "no file"
    for _ in range(tries):
        time.sleep(0.25)
        try:
            with Image.open(path) as saved:
                saved.load()
                why = differences(saved.convert("RGB") if want.mode == "RGB" else saved, want)
        except (OSError, ValueError) as e:
            why = str(e)
        if why is None:
            return None
    return why


def check(brivo, path, picture):
    picture.save(path, "BMP")
    with Image.open(path) as opened:
        expected = opened.copy()
    with brivo_xvfb.Session() as s:
        s.start(brivo, path, extra_env=ENGLISH)
        canvas, shot = s.wait_for_canvas()
        if brivo_xvfb.picture_size(shot, canvas) != (W, H):
            raise SystemExit("the canvas does not show the file")
        for name, keys, turn in STEPS:
            s.focus()
            for key in keys:
                s.xdo("key", "--clearmodifiers", key)
                time.sleep(0.3)
            expected = expected.transpose(turn)
            s.focus()
            s.xdo("key", "--clearmodifiers", "ctrl+s")
            why = saved_as(path, expected if expected.mode == "P" else expected.convert("RGB"))
            if why:
                raise SystemExit(f"{picture.mode} picture, after {name} and Ctrl+S the file "
                                 f"holds {why}")
            print(f"{picture.mode} picture: {name} saved as Pillow turns it")
        s.focus()
        s.xdo("key", "--clearmodifiers", "ctrl+q")
        code = s.wait_for_exit()
        if code != 0:
            raise SystemExit(f"brivo did not close cleanly ({code}):\n{s.log_text()}")


def main(brivo, path):
    check(brivo, path, full_colour())
    check(brivo, path, indexed())


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-image-menu-", main)
