#!/usr/bin/env python3
"""Starts brivo in a real X server (Xvfb) and checks what it shows: the
command bar above, the tool bar with the brush's options picture on the left,
the status bar below, and in the canvas a white picture four fifths of its
size at its top-left corner, grey beyond.

Usage: xvfb_smoke.py BRIVO_BINARY [SCREENSHOT_OUT]
SCREENSHOT_OUT gets the whole window.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from brivo_xvfb import WHITE  # noqa: E402

BLUE = (0, 0, 255)


def bbox(img, colour):
    """Bounding box (left, top, right, bottom), right/bottom excluded."""
    w, h = img.size
    px = img.load()
    xs, ys = [], []
    for y in range(0, h):
        for x in range(0, w):
            if px[x, y] == colour:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def main():
    brivo = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else None
    with brivo_xvfb.Session() as session:
        session.start(brivo)
        canvas, img = session.wait_for_canvas()
        px = img.load()
        # The window: everything that is not the black root behind it.
        window = img.convert("L").point(lambda v: 255 if v else 0).getbbox()
        if out:
            img.crop(window).save(out)
        left, top, right, bottom = canvas
        client_w, client_h = right - left, bottom - top
        pic_w, pic_h = brivo_xvfb.picture_size(img, canvas)
        want_w, want_h = client_w * 4 // 5, client_h * 4 // 5
        print(f"canvas {client_w}x{client_h} at {left},{top}, picture {pic_w}x{pic_h}, "
              f"expected {want_w}x{want_h}")
        if (pic_w, pic_h) != (want_w, want_h):
            raise SystemExit("the picture is not four fifths of the canvas")
        for x in range(left, left + pic_w, 7):
            for y in range(top, top + pic_h, 7):
                if px[x, y] != WHITE:
                    raise SystemExit(f"picture pixel {x},{y} is {px[x, y]}")
        if top <= window[1]:
            raise SystemExit("no command bar above the canvas")
        if bottom >= window[3]:
            raise SystemExit("no status bar under the canvas")
        if left <= window[0]:
            raise SystemExit("no tool bar left of the canvas")
        # Left of the canvas, the options picture of the brush: tip 3's
        # blue band, 15 x 20 pixels, in the panel's second row.
        band = bbox(img.crop((window[0], top, left, bottom)), BLUE)
        if not band or (band[2] - band[0], band[3] - band[1]) != (15, 20):
            raise SystemExit(f"no brush options picture in the tool bar (blue at {band})")
        print("brivo shows its window and blank picture")


if __name__ == "__main__":
    main()
