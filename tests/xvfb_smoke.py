#!/usr/bin/env python3
"""Starts brivo in a real X server (Xvfb) and checks what it shows: the
command bar above, the tool bar with the brush's options picture on the left,
the status bar below, and in the canvas a white picture four fifths of its
size at its top-left corner, grey beyond.

Usage: xvfb_smoke.py BRIVO_BINARY [SCREENSHOT_OUT]
SCREENSHOT_OUT gets the whole window.
"""
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

GREY = (128, 128, 128)
WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
BLACK = (0, 0, 0)


def start_xvfb():
    """Starts Xvfb on a display number it picks itself, so parallel runs never
    race for one. Returns the process and the number."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return xvfb, number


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


def canvas_corner(img):
    """The canvas's bottom-right corner (excluded): the right end of the
    lowest run of 40 grey pixels (a stray grey pixel of text makes none)."""
    w, h = img.size
    px = img.load()
    for y in range(h - 1, -1, -1):
        run = 0
        for x in range(w - 1, -1, -1):
            run = run + 1 if px[x, y] == GREY else 0
            if run == 40:
                return x + 40, y + 1
    raise SystemExit("no grey canvas background on the screen")


def main():
    brivo = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else None
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=f":{display}")
    env.pop("QT_QPA_PLATFORM", None)
    app = None
    try:
        time.sleep(1.0)
        app = subprocess.Popen([brivo], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with tempfile.TemporaryDirectory() as tmp:
            shot = os.path.join(tmp, "shot.png")
            img = None
            for _ in range(60):
                time.sleep(0.5)
                if app.poll() is not None:
                    raise SystemExit(f"brivo exited early: {app.stderr.read().decode(errors='replace')}")
                r = subprocess.run(["import", "-window", "root", shot], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if r.returncode == 0:
                    img = Image.open(shot).convert("RGB")
                    if bbox(img, GREY):
                        break
            if img is None:
                raise SystemExit("no screenshot could be taken")
            px = img.load()
            # The window: everything that is not the black root behind it.
            window = img.convert("L").point(lambda v: 255 if v else 0).getbbox()
            if out:
                img.crop(window).save(out)
            right, bottom = canvas_corner(img)
            # Up the canvas's right column and along its bottom row while grey:
            # the picture is four fifths wide and high, so both reach the edges.
            top = bottom - 1
            while top > 0 and px[right - 1, top - 1] == GREY:
                top -= 1
            left = right - 1
            while left > 0 and px[left - 1, bottom - 1] == GREY:
                left -= 1
            client_w, client_h = right - left, bottom - top
            if px[left, top] != WHITE:
                raise SystemExit(f"canvas top-left is {px[left, top]}, not white")
            # The picture: white from the canvas corner up to the first grey.
            pic_w = next(x for x in range(left, right) if px[x, top] == GREY) - left
            pic_h = next(y for y in range(top, bottom) if px[left, y] == GREY) - top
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
    finally:
        if app and app.poll() is None:
            app.terminate()
            try:
                app.wait(5)
            except subprocess.TimeoutExpired:
                app.kill()
        xvfb.terminate()
        xvfb.wait(5)


if __name__ == "__main__":
    main()
