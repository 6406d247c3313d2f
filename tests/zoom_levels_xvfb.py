#!/usr/bin/env python3
"""Brivo's zoom in a real window: a 4000 x 3000 picture opened from the
command line, Ctrl+0 shows it whole (its far corner on the screen), Ctrl+plus
up to 1600 %, a pencil tap there, Ctrl+S and Ctrl+Q: the saved file differs
from the picture opened in exactly one pixel, the one under the tap.

Usage: zoom_levels_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from brivo_xvfb import WHITE  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 4000, 3000
CORNER = 64  # the far corner's dark square, in picture pixels
BLACK = (0, 0, 0)


def original():
    """White, with a dark blue square in the far corner."""
    picture = Image.new("RGB", (W, H), WHITE)
    picture.paste((0, 0, 128), (W - CORNER, H - CORNER, W, H))
    return picture


def key(s, name, times=1):
    s.focus()
    for _ in range(times):
        s.xdo("key", "--clearmodifiers", name)
        time.sleep(0.15)


def check(brivo, path):
    original().save(path)
    with brivo_xvfb.Session() as s:
        s.start(brivo, path)
        # At 100 % the picture fills the canvas: no grey shows yet.
        for _ in range(60):
            time.sleep(0.5)
            if s.app.poll() is not None:
                raise SystemExit(f"brivo exited early:\n{s.log_text()}")
            if s.screenshot() and s.xdo("search", "--onlyvisible", "--pid", s.app.pid,
                                        check=False).returncode == 0:
                break
        time.sleep(1)
        key(s, "ctrl+0")
        canvas, shot = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        w, h = brivo_xvfb.picture_size(shot, canvas)
        # Whole, at a level of the list: an eighth shows 500 x 375.
        if (w, h) not in ((500, 375), (1000, 750)):
            raise SystemExit(f"after Ctrl+0 the picture shows {w} x {h} on the screen")
        scale = w / W
        corner = shot.getpixel((left + w - 2, top + h - 2))
        if corner != (0, 0, 128):
            raise SystemExit(f"the far corner shows {corner}, not the picture's corner")
        # Up to 1600 %: from an eighth, twelve levels (a quarter, a third,
        # a half, two thirds, 100, 200, 300, 400, 600, 800, 1200, 1600).
        # As typed on a US keyboard (Shift and =), then Ctrl+= and the
        # keypad's plus.
        steps = 12 if scale == 1 / 8 else 10
        key(s, "ctrl+plus", steps - 6)
        key(s, "ctrl+shift+equal", 2)
        key(s, "ctrl+equal", 2)
        key(s, "ctrl+KP_Add", 2)
        time.sleep(0.5)
        key(s, "p")
        tap = (left + 150, top + 120)
        s.xdo("mousemove", *tap, "click", 1)
        time.sleep(0.5)
        shot = s.screenshot()
        # The tap's block of 16 by 16 screen pixels is black, its neighbours
        # are not.
        if shot.getpixel(tap) != BLACK:
            raise SystemExit(f"the tap shows {shot.getpixel(tap)} on the screen")
        across = sum(1 for x in range(tap[0] - 40, tap[0] + 40)
                     if shot.getpixel((x, tap[1])) == BLACK)
        if across != 16:
            raise SystemExit(f"the tapped pixel is {across} screen pixels wide, not 16")
        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    if saved.size != (W, H):
        raise SystemExit(f"the saved picture is {saved.size}")
    want = original().tobytes()
    got = saved.tobytes()
    changed = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
    if len(changed) != 1:
        raise SystemExit(f"{len(changed)} pixels of the saved file changed, not one")
    x, y = changed[0] % W, changed[0] // W
    if saved.getpixel((x, y)) != BLACK:
        raise SystemExit(f"the changed pixel {x},{y} is {saved.getpixel((x, y))}")
    print(f"Ctrl+0 showed {W} x {H} whole, Ctrl+plus to 1600 %, one tap: pixel {x},{y} saved")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-zoom-levels-", check)
