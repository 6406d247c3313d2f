#!/usr/bin/env python3
"""The clipboard with other programs, in a real X server: a PNG that xclip
offers is pasted with Ctrl+V, dragged with the real pointer (xdotool) and
put down with Enter; then Ctrl+A and Ctrl+C hand the whole picture back,
which xclip must read as PNG and as BMP pixel for pixel (Pillow decodes
both), and the file Ctrl+S writes must hold the same picture.

Usage: clipboard_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or xclip is
missing.
"""
import io
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 160, 120
CW, CH = 40, 30  # the pasted image
MOVE = (50, 30)  # how far the drag takes it


def original(x, y):
    """A colour pattern, white at the corner where the canvas is found."""
    if x < 4 and y < 4:
        return (255, 255, 255)
    return ((x * 7) % 251, (y * 13) % 241, (x + y) % 199 + 40)


def clip(x, y):
    return (255 - x * 3, y * 8, 17 + (x * y) % 200)


def expected(x, y):
    dx, dy = x - MOVE[0], y - MOVE[1]
    return clip(dx, dy) if 0 <= dx < CW and 0 <= dy < CH else original(x, y)


def on_border(x, y):
    """The dotted border one pixel outside the put-down block, on the screen."""
    l, t, r, b = MOVE[0] - 1, MOVE[1] - 1, MOVE[0] + CW, MOVE[1] + CH
    return l <= x <= r and t <= y <= b and (x in (l, r) or y in (t, b))


def mismatch(pixel_at, skip=lambda x, y: False):
    for y in range(H):
        for x in range(W):
            if not skip(x, y) and pixel_at(x, y) != expected(x, y):
                return (x, y, pixel_at(x, y), expected(x, y))
    return None


def xclip(s, *args, stdin=None):
    return subprocess.run(["xclip", "-selection", "clipboard", *args], env=s.env, stdin=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)


def check(brivo, path):
    brivo_xvfb.save_picture(path, (W, H), original)
    png = os.path.join(os.path.dirname(path), "clip.png")
    brivo_xvfb.save_picture(png, (CW, CH), clip)

    with brivo_xvfb.Session() as s:
        left, top = s.start_on_picture(brivo, path, (W, H))
        # Another program owns the clipboard with a PNG; xclip stays in the
        # background to serve it.
        with open(png, "rb") as f:
            subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i"],
                           env=s.env, stdin=f, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=10)
        s.focus()
        for _ in range(20):
            time.sleep(0.25)
            s.xdo("key", "--clearmodifiers", "ctrl+v")
            time.sleep(0.25)
            px = s.screenshot().load()
            if px[left + 3, top + 3] == clip(3, 3):
                break
        else:
            raise SystemExit("Ctrl+V did not paste the image xclip offers")
        s.drag([(left + 10, top + 10), (left + 10 + MOVE[0], top + 10 + MOVE[1])])
        s.focus()
        s.xdo("key", "--clearmodifiers", "Return")
        for _ in range(20):
            time.sleep(0.2)
            px = s.screenshot().load()
            bad = mismatch(lambda x, y: px[left + x, top + y], on_border)
            if not bad:
                break
        else:
            raise SystemExit(f"after the drag and Enter the screen at {bad[:2]} shows "
                             f"{bad[2]}, not {bad[3]}")

        s.xdo("key", "--clearmodifiers", "ctrl+a")
        s.xdo("key", "--clearmodifiers", "ctrl+c")
        for _ in range(20):
            time.sleep(0.25)
            targets = xclip(s, "-t", "TARGETS", "-o").stdout.decode(errors="replace").split()
            if "image/png" in targets:
                break
        for kind in ("image/png", "image/bmp"):
            if kind not in targets:
                raise SystemExit(f"the clipboard offers {targets}, not {kind}")
            data = xclip(s, "-t", kind, "-o").stdout
            got = Image.open(io.BytesIO(data)).convert("RGB")
            if got.size != (W, H):
                raise SystemExit(f"the {kind} on the clipboard is {got.size}, not {(W, H)}")
            gp = got.load()
            bad = mismatch(lambda x, y: gp[x, y])
            if bad:
                raise SystemExit(f"the {kind} on the clipboard at {bad[:2]} holds {bad[2]}, "
                                 f"not {bad[3]}")
        s.save_and_quit()

    saved = Image.open(path).convert("RGB")
    if saved.size != (W, H):
        raise SystemExit(f"the saved file is {saved.size}")
    sp = saved.load()
    bad = mismatch(lambda x, y: sp[x, y])
    if bad:
        raise SystemExit(f"the saved file at {bad[:2]} holds {bad[2]}, not {bad[3]}")
    print(f"pasted from xclip, moved, put down; copied back as PNG and BMP; saved {W * H} pixels")


if __name__ == "__main__":
    if shutil.which("xclip") is None:
        print("skipped: xclip not installed")
        raise SystemExit(77)
    brivo_xvfb.run_on_picture("brivo-clipboard-", check)
