#!/usr/bin/env python3
"""Recovery after a kill, in real windows under Xvfb: a stroke on an opened
BMP file, kill -9 once the recovery file is there, and the next start asks;
Recover brings the stroke back, the file untouched until Ctrl+S writes it
(checked with Pillow). Then two processes with unsaved strokes, each with
its own file, both killed: the next start asks about each, Discard deletes
one, Recover takes the other. A recovery file cut short is reported and set
aside, and the program goes on.

Usage: recovery_xvfb.py BRIVO_BINARY
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

W, H = 160, 120
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
ROW = 30  # the stroke's row, x from 15 to 105
# The brush at start-up is 6 pixels wide: rows this far from the stroke
# keep their colour.
REACH = 5


def original(x, y):
    if x < 120 and y < 100:
        return WHITE
    return ((x * 7) % 251, (y * 13) % 241, (x + y) % 199 + 40)


# Generous, since a wait ends as soon as its condition holds: a sanitizer
# build started beside a full parallel test run can take over 10 s to ask.
def wait_for(condition, what, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    raise SystemExit(f"{what} did not happen within {seconds} s")


def recovery_files(folder):
    return sorted(glob.glob(os.path.join(folder, "*.recovery")))


def own_file(folder, pid):
    return os.path.join(folder, f"{pid}.recovery")


def shows_black(s, at, seconds=5):
    """Screenshots until the screen point is black: a busy machine may show
    a stroke or a recovered picture a moment late."""
    def black():
        shot = s.screenshot()
        return shot is not None and shot.getpixel(at) == BLACK
    try:
        wait_for(black, "black", seconds)
        return True
    except SystemExit:
        return False


def stroke(s, canvas, row=ROW):
    """A stroke seen on the screen; drawn again if a busy start lost it."""
    for _ in range(2):
        s.drag([(canvas[0] + 15, canvas[1] + row), (canvas[0] + 105, canvas[1] + row)])
        if shows_black(s, (canvas[0] + 50, canvas[1] + row)):
            return
    raise SystemExit(f"the stroke at row {row} never showed")


def dialog(s, pid):
    """The message box brivo shows (titled "Brivo", unlike the main window),
    focused."""
    def find():
        ids = boxes(s, pid)
        return ids[-1] if ids else None
    window = wait_for(find, "the question")
    # Keys before the box has settled may go to the window under it.
    time.sleep(0.5)
    s.xdo("windowfocus", "--sync", window)
    return window


def boxes(s, pid):
    r = s.xdo("search", "--all", "--onlyvisible", "--pid", pid, "--name", "^Brivo$", check=False)
    return r.stdout.split()


def answer(s, pid, keys):
    """Keys to the box shown now; returns once that box has gone (the next
    question may take its place)."""
    window = dialog(s, pid)
    for key in keys:
        s.xdo("key", key)
    wait_for(lambda: window not in boxes(s, pid), f"the question's closing on {keys}")


def check(brivo, path):
    picture = Image.new("RGB", (W, H))
    picture.putdata([original(x, y) for y in range(H) for x in range(W)])
    picture.save(path)
    before = open(path, "rb").read()
    state = os.path.join(os.path.dirname(path), "state")
    folder = os.path.join(state, "brivo")
    env = {"XDG_STATE_HOME": state}

    with brivo_xvfb.Session() as s:
        # A stroke, the recovery file within 5 s of it, then kill -9.
        s.start(brivo, path, extra_env=env)
        canvas, _ = s.wait_for_canvas()
        stroke(s, canvas)
        drawn = time.time()
        mine = own_file(folder, s.app.pid)
        wait_for(lambda: os.path.exists(mine), "the recovery file", seconds=8)
        if time.time() - drawn > 5.5:
            raise SystemExit("the recovery file came more than 5 s after the stroke")
        s.app.kill()
        s.app.wait()
        if open(path, "rb").read() != before:
            raise SystemExit("recovery wrote into the user's file")

        # The next start asks; Recover (the default, Return) brings it back.
        s.start(brivo, extra_env=env)
        answer(s, s.app.pid, ["Return"])
        canvas, _ = s.wait_for_canvas()
        if not shows_black(s, (canvas[0] + 50, canvas[1] + ROW)):
            raise SystemExit("the recovered picture lacks the stroke")
        wait_for(lambda: not os.path.exists(mine), "the old recovery file's removal")
        if open(path, "rb").read() != before:
            raise SystemExit("recovering wrote into the user's file")
        s.save_and_quit()
        if recovery_files(folder):
            raise SystemExit(f"recovery files left after a save and quit: {recovery_files(folder)}")
    saved = Image.open(path).convert("RGB")
    wrong = [(x, y) for y in range(H) for x in range(W)
             if abs(y - ROW) > REACH and saved.getpixel((x, y)) != original(x, y)]
    if wrong or saved.getpixel((50, ROW)) != BLACK:
        raise SystemExit(f"Ctrl+S after recovering wrote the wrong picture: {wrong[:3]}")

    # Two processes, each its own file.
    with brivo_xvfb.Session() as s:
        pids = []
        first = None
        for row in (60, 90):
            s.start(brivo, path, extra_env=env)
            if first is None:
                first = s.app
            canvas, _ = s.wait_for_canvas()
            stroke(s, canvas, row)
            wait_for(lambda: os.path.exists(own_file(folder, s.app.pid)), "a recovery file",
                     seconds=8)
            pids.append(s.app.pid)
        files = recovery_files(folder)
        if files != sorted(own_file(folder, p) for p in pids):
            raise SystemExit(f"two processes should keep two files: {files}")
        for app in (first, s.app):
            app.kill()
            app.wait()
        # The question comes oldest first; a late write of the first process
        # must not reorder them, so their ages are set apart.
        now = time.time()
        for age, p in zip((60, 30), pids):
            os.utime(own_file(folder, p), (now - age, now - age))
        # The older is asked about first: Discard (Tab, Space); then the other.
        s.start(brivo, extra_env=env)
        answer(s, s.app.pid, ["Tab", "space"])
        wait_for(lambda: not os.path.exists(own_file(folder, pids[0])), "Discard's deletion")
        answer(s, s.app.pid, ["Return"])
        canvas, _ = s.wait_for_canvas()
        if not shows_black(s, (canvas[0] + 50, canvas[1] + 90)):
            raise SystemExit("the second process's stroke was not recovered")
        if recovery_files(folder) != [own_file(folder, s.app.pid)]:
            raise SystemExit(f"after Discard and Recover: {recovery_files(folder)}")
        keep = open(own_file(folder, s.app.pid), "rb").read()
        s.app.kill()
        s.app.wait()

        # Cut short: reported, set aside, and the program runs on.
        os.remove(own_file(folder, s.app.pid))
        with open(os.path.join(folder, "424242.recovery"), "wb") as f:
            f.write(keep[:len(keep) // 2])
        s.start(brivo, extra_env=env)
        dialog(s, s.app.pid)
        s.xdo("key", "Return")
        s.wait_for_canvas()
        if not glob.glob(os.path.join(folder, "424242.recovery.*.damaged")):
            raise SystemExit(f"the damaged file was not set aside: {os.listdir(folder)}")
        s.focus()
        s.xdo("key", "--clearmodifiers", "ctrl+q")
        if s.wait_for_exit() != 0:
            raise SystemExit(f"brivo did not go on after the damaged file:\n{s.log_text()}")
    if open(path, "rb").read() == before:
        raise SystemExit("the saved stroke is gone")
    print("recovered after kill -9, saved with Ctrl+S; two processes; a damaged file set aside")


if __name__ == "__main__":
    brivo_xvfb.run_on_picture("brivo-recovery-", check)
