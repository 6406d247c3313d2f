#!/usr/bin/env python3
"""The real program under a low address-space limit (ulimit -v), opening a
picture too large for what is left: a refusal, not a crash. The limit is the
program's own size once started plus less than the picture's surfaces need;
under Xvfb, the refusal must show over the window, which still holds no
file.

Usage: low_memory_open.py BRIVO_BINARY
Exits 77 (skipped) for a sanitizer build (whose shadow memory no such limit
allows), or when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402
from PIL import Image  # noqa: E402

SIDE = 4096  # 24-bit: 48 MiB of pixels, 64 MiB of selection surface


def vm_size_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmSize:"):
                return int(line.split()[1])
    raise SystemExit("no VmSize")


def windows(s, pid):
    r = s.xdo("search", "--all", "--onlyvisible", "--pid", pid, "--name", ".", check=False)
    return [s.xdo("getwindowname", w).stdout.strip() for w in r.stdout.split()]


def main():
    brivo = sys.argv[1]
    if b"__asan_init" in open(brivo, "rb").read():
        print("skipped: a sanitizer build")
        return 77
    brivo_xvfb.skip_unless_tools()
    with tempfile.TemporaryDirectory() as tmp, brivo_xvfb.Session() as s:
        path = os.path.join(tmp, "large.png")
        Image.new("RGB", (SIDE, SIDE), (250, 250, 250)).save(path)
        # One malloc arena: the threads' own, reserved as they first allocate,
        # would leave a different room in each run.
        s.env["MALLOC_ARENA_MAX"] = "1"
        # The program's own size, started on nothing.
        s.start(brivo)
        s.wait_for_canvas()
        base = vm_size_kib(s.app.pid)
        s.app.kill()
        s.app.wait()
        # Room for the program, not for the picture and its surfaces.
        limit = base + 16 * 1024
        s.start("/bin/sh", "-c", f'ulimit -v {limit} && exec "$0" "$1"', brivo, path)
        shown = []
        for _ in range(100):
            time.sleep(0.1)
            if s.app.poll() is not None:
                raise SystemExit(f"brivo ended ({s.app.returncode}) opening a picture too large "
                                 f"for its memory:\n{s.log_text()}")
            shown = windows(s, s.app.pid)
            if "Brivo" in shown:
                break
        # The refusal's message over the window, which still shows no file.
        if "Brivo" not in shown or not any(name.startswith("Untitled") for name in shown):
            raise SystemExit(f"no refusal shown under the limit; the windows: {shown}")
        s.xdo("key", "--window", s.window_id(), "Return")
    print(f"a {SIDE} x {SIDE} picture under ulimit -v {limit // 1024} MiB: refused, still running")
    return 0


if __name__ == "__main__":
    sys.exit(main())
