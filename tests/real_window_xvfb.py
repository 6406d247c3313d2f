#!/usr/bin/env python3
"""Brivo in a real window: started on a BMP file under Xvfb, a brush stroke
drawn with the real pointer (xdotool), saved with Ctrl+S and closed with
Ctrl+Q. The saved file must hold the stroke where it was drawn and every
other pixel as it was. The canvas is found from a screenshot, the white
picture on the grey canvas, so bars around it do not matter.

Usage: real_window_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 160, 120
BLACK = (0, 0, 0)
# The stroke, in picture pixels (zoom 1, so the same in canvas pixels).
STROKE = [(20, 20), (100, 24), (110, 70), (60, 90)]
# The brush at start-up is 6 pixels wide; pixels this far from the path
# must not change at all.
REACH = 5


def original(x, y):
    """White where the stroke runs, so the canvas corner is white, and a
    colour pattern elsewhere to show that nothing else changed."""
    if x < 120 and y < 100:
        return (255, 255, 255)
    return ((x * 7) % 251, (y * 13) % 241, (x + y) % 199 + 40)


def distance_to_stroke(x, y):
    best = math.inf
    for (x0, y0), (x1, y1) in zip(STROKE, STROKE[1:]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)))
    return best


def check(brivo, path):
    picture = Image.new("RGB", (W, H))
    picture.putdata([original(x, y) for y in range(H) for x in range(W)])
    picture.save(path)
    before = os.path.getsize(path)

    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        canvas, shot = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        shown = brivo_xvfb.picture_size(shot, canvas)
        if shown != (W, H):
            raise SystemExit(f"the canvas shows a {shown} picture, not the {W}x{H} file")
        s.drag([(left + x, top + y) for x, y in STROKE])
        s.save_and_quit()

    saved = Image.open(path)
    if saved.mode != "RGB" or saved.size != (W, H) or os.path.getsize(path) != before:
        raise SystemExit(f"the saved file is {saved.mode} {saved.size}, "
                         f"{os.path.getsize(path)} bytes, not as opened")
    px = saved.load()
    changed_far = [(x, y) for y in range(H) for x in range(W)
                   if distance_to_stroke(x, y) > REACH and px[x, y] != original(x, y)]
    if changed_far:
        raise SystemExit(f"{len(changed_far)} pixels away from the stroke changed, "
                         f"first {changed_far[0]}")
    on_path = []
    for (x0, y0), (x1, y1) in zip(STROKE, STROKE[1:]):
        for i in range(0, 11):
            on_path.append((x0 + (x1 - x0) * i // 10, y0 + (y1 - y0) * i // 10))
    missed = [p for p in on_path if px[p] != BLACK]
    if missed:
        raise SystemExit(f"{len(missed)} of {len(on_path)} points on the stroke are not black, "
                         f"first {missed[0]}: {px[missed[0]]}")
    print(f"saved: the stroke at {len(on_path)} points, {W * H} pixels checked")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-real-window-", check)
