"""Brivo in a real X server: Xvfb on a display number it picks itself, the
program started on it, screenshots, and the canvas found in them.

Shared by the real-window test and the README screenshot script.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

GREY = (128, 128, 128)
WHITE = (255, 255, 255)


def missing_tools():
    """The programs a session needs that are not installed."""
    return [t for t in ("Xvfb", "xdotool", "import") if shutil.which(t) is None]


def skip_unless_tools():
    """Ends a test as skipped (ctest's 77) when a program it needs is missing."""
    missing = missing_tools()
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        raise SystemExit(77)


class Session:
    """An Xvfb server and, once started, brivo on it. Use as a context
    manager: both are stopped on leaving."""

    def __init__(self, size=(1024, 768)):
        self.size = size
        self.xvfb = None
        self.app = None
        self.env = None
        self.tmp = tempfile.mkdtemp(prefix="brivo-xvfb-")
        self.log_path = os.path.join(self.tmp, "brivo.log")

    def __enter__(self):
        r, w = os.pipe()
        screen = f"{self.size[0]}x{self.size[1]}x24"
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        # Recovery files go to the session's folder, never the user's.
        self.env = dict(os.environ, DISPLAY=f":{number}", ASAN_OPTIONS="detect_leaks=0",
                        XDG_STATE_HOME=os.path.join(self.tmp, "state"))
        self.env.pop("QT_QPA_PLATFORM", None)
        # The program's settings (its recent files) stay in the session.
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
        # No desktop session: Qt opens documents with xdg-open from the path.
        for name in ("WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                     "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
            self.env.pop(name, None)
        for _ in range(50):
            if self.xdo("getmouselocation", check=False).returncode == 0:
                break
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        if self.app and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(5)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def start(self, brivo, *args, extra_env=None):
        """Starts brivo; `extra_env` is added to its environment only."""
        self.log = open(self.log_path, "wb")
        self.app = subprocess.Popen([brivo, *args], env=dict(self.env, **(extra_env or {})),
                                    stdout=self.log, stderr=subprocess.STDOUT)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def xdo(self, *args, check=True):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def screenshot(self):
        """The whole screen, or None when it cannot be taken yet."""
        path = os.path.join(self.tmp, "screen.png")
        r = subprocess.run(["import", "-window", "root", path], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if r.returncode != 0:
            return None
        return Image.open(path).convert("RGB")

    def wait_for_canvas(self, tries=60):
        """Screenshots until the canvas shows; returns (canvas, screenshot)."""
        for _ in range(tries):
            time.sleep(0.5)
            if self.app.poll() is not None:
                raise SystemExit(f"brivo exited early:\n{self.log_text()}")
            img = self.screenshot()
            canvas = find_canvas(img) if img else None
            if canvas:
                return canvas, img
        raise SystemExit("the canvas never showed")

    def start_on_picture(self, brivo, path, size):
        """Starts brivo on the picture file `path` of `size` pixels; returns
        the canvas's top-left corner on the screen once the picture shows."""
        self.start(brivo, path)
        canvas, shot = self.wait_for_canvas()
        if picture_size(shot, canvas) != size:
            raise SystemExit("the canvas does not show the file")
        return canvas[0], canvas[1]

    def window_id(self):
        r = self.xdo("search", "--sync", "--onlyvisible", "--pid", self.app.pid)
        return r.stdout.split()[0]

    def focus(self):
        """Keyboard focus to brivo's window (there is no window manager)."""
        self.xdo("windowfocus", "--sync", self.window_id())

    def drag(self, points, step=4):
        """A press at the first point, moves in small steps through the
        others, as a hand would make them, and the release at the last."""
        x, y = points[0]
        self.xdo("mousemove", x, y, "mousedown", 1)
        for nx, ny in points[1:]:
            n = max(1, max(abs(nx - x), abs(ny - y)) // step)
            for i in range(1, n + 1):
                self.xdo("mousemove", x + (nx - x) * i // n, y + (ny - y) * i // n)
            x, y = nx, ny
        self.xdo("mouseup", 1)

    def save_and_quit(self):
        """Ctrl+S, then Ctrl+Q: brivo must close, and cleanly."""
        self.focus()
        self.xdo("key", "--clearmodifiers", "ctrl+s")
        self.xdo("key", "--clearmodifiers", "ctrl+q")
        code = self.wait_for_exit()
        if code is None:
            raise SystemExit("brivo did not close after Ctrl+S, Ctrl+Q (a prompt open?)")
        if code != 0:
            raise SystemExit(f"brivo exited with {code}:\n{self.log_text()}")

    def wait_for_exit(self, seconds=15):
        try:
            return self.app.wait(seconds)
        except subprocess.TimeoutExpired:
            return None


def save_picture(path, size, colour):
    """An RGB picture of `size` whose pixel (x, y) is colour(x, y)."""
    w, h = size
    picture = Image.new("RGB", size)
    picture.putdata([colour(x, y) for y in range(h) for x in range(w)])
    picture.save(path)


def run_on_picture(prefix, check):
    """The test's frame: skipped without the tools, then check(brivo,
    picture_path) for the binary named on the command line, with the path in
    a temporary folder that goes afterwards."""
    brivo = sys.argv[1]
    skip_unless_tools()
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        check(brivo, os.path.join(work, "picture.bmp"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def grey_components(img):
    """Connected regions of canvas grey, each as (area, (left, top, right,
    bottom)) with right and bottom excluded; largest first."""
    w, h = img.size
    data = list(img.getdata())
    parent = []

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    runs = []  # (y, x0, x1) per run, index = run id
    previous = []  # run ids of the row above
    for y in range(h):
        row = data[y * w:(y + 1) * w]
        current = []
        x = 0
        while x < w:
            if row[x] != GREY:
                x += 1
                continue
            x0 = x
            while x < w and row[x] == GREY:
                x += 1
            rid = len(runs)
            runs.append((y, x0, x))
            parent.append(rid)
            for p in previous:
                _, px0, px1 = runs[p]
                if px0 < x and x0 < px1:
                    a, b = find(p), find(rid)
                    if a != b:
                        parent[b] = a
            current.append(rid)
        previous = current
    regions = {}
    for rid, (y, x0, x1) in enumerate(runs):
        root = find(rid)
        area, (l, t, r, b) = regions.get(root, (0, (x0, y, x1, y + 1)))
        regions[root] = (area + x1 - x0, (min(l, x0), min(t, y), max(r, x1), max(b, y + 1)))
    return sorted(regions.values(), key=lambda v: -v[0])


def find_canvas(img):
    """The canvas: the largest grey region, with the white picture at its
    top-left corner. Returns (left, top, right, bottom) of the canvas on the
    screen, or None."""
    regions = grey_components(img)
    if not regions:
        return None
    _, (_, _, right, bottom) = regions[0]
    # From the region's bottom-right corner up its right column and along its
    # bottom row, so that grey touching the canvas elsewhere (a swatch in a
    # bar above it) cannot move the edges.
    top, left = bottom - 1, right - 1
    while top > 0 and img.getpixel((right - 1, top - 1)) == GREY:
        top -= 1
    while left > 0 and img.getpixel((left - 1, bottom - 1)) == GREY:
        left -= 1
    if img.getpixel((left, top)) != WHITE:
        return None
    return left, top, right, bottom


def picture_size(img, canvas):
    """Width and height of the picture at the canvas's top-left corner: up to
    the first grey along the canvas's top row and left column."""
    left, top, right, bottom = canvas
    w = next((x for x in range(left, right) if img.getpixel((x, top)) == GREY), right) - left
    h = next((y for y in range(top, bottom) if img.getpixel((left, y)) == GREY), bottom) - top
    return w, h


def find_tool_button(img, strip, canvas_left, tool):
    """The centre of a tool's button left of the canvas: where the black
    pixels of its image in the tool strip (16 x 15 pixels a tool) show, or
    None."""
    px, sp = img.load(), strip.convert("RGB").load()
    black = (0, 0, 0)
    ink = [(x, y) for y in range(15) for x in range(16) if sp[16 * tool + x, y] == black]
    for y in range(0, img.size[1] - 15):
        for x in range(0, canvas_left - 16):
            if all(px[x + dx, y + dy] == black for dx, dy in ink) and \
               px[x + 8, y + 1] != black:
                return x + 8, y + 7
    return None


def options_band(img, canvas_left):
    """The blue band of the options picture's current choice, left of the
    canvas, as (left, top, right, bottom), or None."""
    px = img.load()
    blue = [(x, y) for y in range(img.size[1]) for x in range(canvas_left)
            if px[x, y] == (0, 0, 255)]
    if not blue:
        return None
    return (min(x for x, _ in blue), min(y for _, y in blue),
            max(x for x, _ in blue) + 1, max(y for _, y in blue) + 1)


if __name__ == "__main__":
    # For the shell tests: `brivo_xvfb.py canvas IMAGE` prints the canvas's
    # top-left corner on the screen, or fails when there is none;
    # `brivo_xvfb.py pixel IMAGE X Y` prints a pixel as R,G,B.
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "canvas":
        found = find_canvas(Image.open(args[1]).convert("RGB"))
        if found is None:
            sys.exit(1)
        print(found[0], found[1])
    elif len(args) == 4 and args[0] == "pixel":
        print(*Image.open(args[1]).convert("RGB").getpixel((int(args[2]), int(args[3]))), sep=",")
    elif len(args) == 5 and args[0] == "bars":
        # `brivo_xvfb.py bars IMAGE STRIP CANVAS_LEFT TOOL`: the tool's button
        # centre and the options band, on one line.
        shot = Image.open(args[1]).convert("RGB")
        button = find_tool_button(shot, Image.open(args[2]), int(args[3]), int(args[4]))
        band = options_band(shot, int(args[3]))
        if not button or not band:
            sys.exit(1)
        print(*button, *band)
    else:
        sys.exit("usage: brivo_xvfb.py canvas IMAGE | pixel IMAGE X Y | "
                 "bars IMAGE STRIP CANVAS_LEFT TOOL")
