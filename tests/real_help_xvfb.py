#!/usr/bin/env python3
"""F1 in a real window, from an installed Brivo: installs the build into a
temporary prefix, starts the installed program under Xvfb and presses F1.
With a desktop URL opener (a stand-in xdg-open that notes what it is given)
the installed help document is handed to it; with none, Brivo says so in a
message instead of doing nothing.

Usage: real_help_xvfb.py BUILD_DIR
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
from urllib.parse import unquote, urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402

OPENER = """#!/bin/sh
printf '%s\\n' "$@" >> "{log}"
"""


def windows(s):
    r = s.xdo("search", "--onlyvisible", "--pid", s.app.pid, check=False)
    return r.stdout.split()


def press_f1(s):
    s.wait_for_canvas()
    s.focus()
    s.xdo("key", "F1")


def with_opener(brivo, prefix, work):
    bindir = os.path.join(work, "opener")
    os.makedirs(bindir)
    log = os.path.join(work, "opened.txt")
    opener = os.path.join(bindir, "xdg-open")
    with open(opener, "w") as f:
        f.write(OPENER.format(log=log))
    os.chmod(opener, 0o755)
    with brivo_xvfb.Session() as s:
        s.start(brivo, extra_env={"PATH": bindir + os.pathsep + "/usr/bin:/bin"})
        press_f1(s)
        for _ in range(40):
            if os.path.exists(log):
                break
            time.sleep(0.25)
        else:
            raise SystemExit("F1 handed nothing to the desktop's URL opener")
        time.sleep(0.3)
        opened = open(log).read().split()
        if len(windows(s)) != 1:
            raise SystemExit("F1 with an opener showed a message as well")
    want = os.path.join(prefix, "share", "brivo", "brivo.htm")
    if len(opened) != 1:
        raise SystemExit(f"the opener was given {opened}")
    url = urlparse(opened[0])
    if url.scheme != "file" or os.path.realpath(unquote(url.path)) != os.path.realpath(want):
        raise SystemExit(f"F1 opened {opened[0]}, not the installed {want}")
    print(f"F1 opened the installed help: {opened[0]}")


def without_opener(brivo, work):
    with brivo_xvfb.Session() as s:
        # Nothing on the path to open a document with.
        s.start(brivo, extra_env={"PATH": os.path.join(work, "empty")})
        press_f1(s)
        for _ in range(40):
            if len(windows(s)) > 1:
                break
            time.sleep(0.25)
        else:
            raise SystemExit("F1 without an opener showed no message")
        # The message is the active window: dismiss it, and Brivo carries on.
        s.xdo("key", "Return")
        for _ in range(40):
            if len(windows(s)) == 1:
                break
            time.sleep(0.25)
        else:
            raise SystemExit("the message did not close")
        s.focus()
        s.xdo("key", "ctrl+q")
        if s.wait_for_exit() != 0:
            raise SystemExit(f"brivo did not close cleanly:\n{s.log_text()}")
    print("F1 without an opener said so")


def main():
    build = sys.argv[1]
    brivo_xvfb.skip_unless_tools()
    work = tempfile.mkdtemp(prefix="brivo-real-help-")
    try:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        brivo = os.path.join(prefix, "bin", "brivo")
        with_opener(brivo, prefix, work)
        without_opener(brivo, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
