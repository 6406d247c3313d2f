#!/usr/bin/env python3
"""Makes the README's screenshot: brivo in Xvfb, a small drawing made with
the real pointer on the canvas found from the screen, and the window alone
saved as a PNG.

Usage: make_screenshot.py [BRIVO_BINARY [OUT_PNG]]
       (defaults: build/bin/brivo, docs/screenshot.png)
"""
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import brivo_xvfb  # noqa: E402


def circle(cx, cy, r, n=28):
    return [(cx + round(r * math.cos(2 * math.pi * i / n)),
             cy + round(r * math.sin(2 * math.pi * i / n))) for i in range(n + 1)]


def drawing():
    """Strokes on a 640 by 464 picture: a sun with rays, hills, a house and a
    tree."""
    strokes = [circle(470, 90, 36)]
    for i in range(8):
        a = 2 * math.pi * i / 8
        strokes.append([(470 + round(50 * math.cos(a)), 90 + round(50 * math.sin(a))),
                        (470 + round(68 * math.cos(a)), 90 + round(68 * math.sin(a)))])
    strokes.append([(0, 330), (80, 300), (160, 290), (240, 310), (320, 335), (400, 320),
                    (480, 300), (560, 295), (639, 310)])
    strokes.append([(120, 300), (120, 220), (220, 220), (220, 300)])  # walls
    strokes.append([(108, 226), (170, 170), (232, 226)])  # roof
    strokes.append([(155, 300), (155, 260), (185, 260), (185, 300)])  # door
    strokes.append([(360, 325), (362, 250)])  # trunk
    strokes.append(circle(362, 225, 30, 20))  # crown
    return strokes


def main():
    brivo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "brivo")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "screenshot.png")
    missing = brivo_xvfb.missing_tools()
    if missing:
        raise SystemExit(f"needs {', '.join(missing)}")
    with brivo_xvfb.Session() as s:
        s.start(brivo)
        canvas, shot = s.wait_for_canvas()
        left, top = canvas[0], canvas[1]
        # The picture is four fifths of the canvas, whatever bars surround it.
        w, h = brivo_xvfb.picture_size(shot, canvas)
        for stroke in drawing():
            s.drag([(left + x * (w - 1) // 639, top + y * (h - 1) // 463) for x, y in stroke])
        geometry = s.xdo("getwindowgeometry", "--shell", s.window_id()).stdout
        g = {k: int(v) for k, v in re.findall(r"(X|Y|WIDTH|HEIGHT)=(-?\d+)", geometry)}
        img = s.screenshot()
        img.crop((g["X"], g["Y"], g["X"] + g["WIDTH"], g["Y"] + g["HEIGHT"])).save(out)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
