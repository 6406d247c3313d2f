#!/usr/bin/env python3
"""Brivo on a 1024 x 768 screen at scales 1, 1.5 and 2: the whole window is
on the screen, 800 x 600 logical pixels where that fits and the screen's
size where it does not, the status bar shows under the canvas, and the first
picture is four fifths of the canvas as it is shown.

Usage: window_fit_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402

SCREEN = (1024, 768)
WANTED = (800, 600)


def window_rect(session):
    """The window's rectangle on the screen (there is no window manager, so
    no frame around it), as (left, top, width, height)."""
    out = session.xdo("getwindowgeometry", "--shell", session.window_id()).stdout
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def check(brivo, scale):
    with brivo_xvfb.Session(SCREEN) as session:
        session.start(brivo, extra_env={"QT_SCALE_FACTOR": str(scale)})
        canvas, img = session.wait_for_canvas()
        x, y, w, h = window_rect(session)
        print(f"scale {scale}: window {w}x{h} at {x},{y}, canvas {canvas}")
        if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
            raise SystemExit(f"at scale {scale} the window leaves the screen")
        # In device pixels, less the rounding of a logical size at this scale.
        for got, wanted, room in zip((w, h), WANTED, SCREEN):
            want = min(math.floor(wanted * scale), room)
            if not want - math.ceil(scale) <= got <= want:
                raise SystemExit(f"at scale {scale} the window is {w}x{h}, not about "
                                 f"{WANTED} logical pixels fitted to the screen")
        left, top, right, bottom = canvas
        if bottom >= y + h:
            raise SystemExit(f"at scale {scale} no status bar shows under the canvas")
        # Up to the window's edge but for the canvas's focus rim.
        if not x + w - 2 * math.ceil(scale) <= right <= x + w:
            raise SystemExit(f"at scale {scale} the canvas does not reach the window's edge")
        # The picture is four fifths of the view in logical pixels, each shown
        # as `scale` device pixels; allow one logical pixel of rounding.
        pic_w, pic_h = brivo_xvfb.picture_size(img, canvas)
        for got, view in ((pic_w, right - left), (pic_h, bottom - top)):
            want = view / scale * 4 // 5 * scale
            if abs(got - want) > scale + 1:
                raise SystemExit(f"at scale {scale} the picture is {pic_w}x{pic_h} on a "
                                 f"{right - left}x{bottom - top} canvas, not four fifths")


def main():
    brivo = sys.argv[1]
    brivo_xvfb.skip_unless_tools()
    for scale in (1, 1.5, 2):
        check(brivo, scale)
    print("the window fits the screen at every scale")


if __name__ == "__main__":
    main()
