#!/usr/bin/env python3
"""Brivo in a real window under Xvfb, started on a PNG and then on a JPEG
named on the command line: a pencil line drawn across each, Ctrl+S (the
JPEG's quality dialog taken as offered), Ctrl+Q. Pillow must then read the
file in its own format with the line there and the rest as it was (a JPEG
within its tolerance).

Usage: save_formats_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image, ImageChops, ImageStat  # noqa: E402

W, H = 150, 110
ROW = 55  # the line's row, from x = FROM to x = TO
FROM, TO = 30, 120


def original(x, y):
    # White along the top and left edges, where the canvas is found; smooth
    # light colours elsewhere, which a JPEG keeps well; the white is a whole
    # JPEG block (16 pixels, colour halved) wide, so it stays exactly white.
    if x < 16 or y < 16:
        return (255, 255, 255)
    return (150 + x // 2, 160 + y // 2, 230 - x // 3)


def check_format(brivo, work, ext, pillow_format):
    path = os.path.join(work, "picture." + ext)
    picture = Image.new("RGB", (W, H))
    picture.putdata([original(x, y) for y in range(H) for x in range(W)])
    picture.save(path, pillow_format, **({"quality": 95} if ext == "jpg" else {}))
    before = Image.open(path).convert("RGB")

    with brivo_xvfb.Session() as s:
        s.start(brivo, path, extra_env={"XDG_CONFIG_HOME": os.path.join(work, "config")})
        canvas, shot = s.wait_for_canvas()
        if brivo_xvfb.picture_size(shot, canvas) != (W, H):
            raise SystemExit(f"the canvas does not show the {ext} file")
        left, top = canvas[0], canvas[1]
        s.focus()
        s.xdo("key", "--clearmodifiers", "p")  # the pencil, drawing black
        time.sleep(0.3)
        s.drag([(left + FROM, top + ROW), (left + TO, top + ROW)])
        time.sleep(0.3)
        s.focus()
        s.xdo("key", "--clearmodifiers", "ctrl+s")
        if ext == "jpg":
            # The quality dialog, taken at its default.
            time.sleep(1.0)
            s.xdo("key", "--clearmodifiers", "Return")
            time.sleep(0.5)
            s.focus()
        s.xdo("key", "--clearmodifiers", "ctrl+q")
        code = s.wait_for_exit()
        if code is None:
            raise SystemExit(f"{ext}: brivo did not close after Ctrl+S, Ctrl+Q (a prompt open?)")
        if code != 0:
            raise SystemExit(f"{ext}: brivo exited with {code}:\n{s.log_text()}")

    saved = Image.open(path)
    if saved.format != pillow_format:
        raise SystemExit(f"{ext}: saved as {saved.format}, not {pillow_format}")
    saved = saved.convert("RGB")
    line = [saved.getpixel((x, ROW)) for x in range(FROM + 2, TO - 1)]
    dark = max(sum(p) for p in line)
    if dark > (60 if ext == "jpg" else 0):
        raise SystemExit(f"{ext}: the line is not black in the file (brightest {dark})")
    # Away from the line the picture is as it was.
    mask = Image.new("L", (W, H), 255)
    for y in range(ROW - 8, ROW + 9):
        for x in range(W):
            mask.putpixel((x, y), 0)
    difference = ImageChops.difference(saved, before)
    blank = Image.new("RGB", (W, H))
    rest = Image.composite(difference, blank, mask)
    worst = max(band[1] for band in rest.getextrema())
    mean = max(ImageStat.Stat(rest).mean)
    if ext == "png" and worst != 0:
        raise SystemExit(f"png: pixels away from the line changed (by up to {worst})")
    if ext == "jpg" and (worst > 24 or mean > 2):
        raise SystemExit(f"jpg: away from the line the picture changed by up to {worst}, "
                         f"{mean:.2f} on average")
    print(f"{ext}: saved as {pillow_format}, the line there, the rest kept "
          f"(largest difference {worst})")


def check(brivo, bmp_path):
    work = os.path.dirname(bmp_path)
    check_format(brivo, work, "png", "PNG")
    check_format(brivo, work, "jpg", "JPEG")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-save-formats-", check)
