#!/usr/bin/env python3
"""Starts brivo in a real X server (Xvfb) and checks what it shows: a white
picture four fifths of the canvas at its top-left corner, grey beyond.

Usage: xvfb_smoke.py BRIVO_BINARY [SCREENSHOT_OUT]
"""
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

GREY = (128, 128, 128)
WHITE = (255, 255, 255)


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
            if out:
                img.save(out)
            grey = bbox(img, GREY)
            if not grey:
                raise SystemExit("no grey canvas background on the screen")
            _, _, right, bottom = grey
            px = img.load()
            # Text in the menu bar may hold stray grey pixels: take the
            # canvas edges from its right column and bottom row.
            top = next(y for y in range(bottom) if px[right - 1, y] == GREY)
            left = next(x for x in range(right) if px[x, bottom - 1] == GREY)
            client_w, client_h = right - left, bottom - top
            if px[left, top] != WHITE:
                raise SystemExit(f"canvas top-left is {px[left, top]}, not white")
            # The picture: white from the canvas corner up to the first grey.
            pic_w = next(x for x in range(left, right) if px[x, top] == GREY) - left
            pic_h = next(y for y in range(top, bottom) if px[left, y] == GREY) - top
            want_w, want_h = client_w * 4 // 5, client_h * 4 // 5
            print(f"canvas {client_w}x{client_h}, picture {pic_w}x{pic_h}, expected {want_w}x{want_h}")
            if (pic_w, pic_h) != (want_w, want_h):
                raise SystemExit("the picture is not four fifths of the canvas")
            for x in range(left, left + pic_w, 7):
                for y in range(top, top + pic_h, 7):
                    if px[x, y] != WHITE:
                        raise SystemExit(f"picture pixel {x},{y} is {px[x, y]}")
            # Above the canvas sits the menu bar, not canvas grey.
            if top == 0:
                raise SystemExit("no menu bar above the canvas")
            print("brivo shows its blank picture")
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
