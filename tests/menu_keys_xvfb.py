#!/usr/bin/env python3
"""The menus from the keyboard in a real X server, in Chinese and in English:
Alt+F opens the File menu, Alt+S the Settings menu to its right, F10 the
File menu again; Escape closes them. A menu open is a second window of the
program's, below the menu bar.

Usage: menu_keys_xvfb.py BRIVO_BINARY
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brivo_xvfb  # noqa: E402


def windows(session):
    """(x, y) of each visible window of brivo's, the main window first."""
    r = session.xdo("search", "--onlyvisible", "--pid", session.app.pid, check=False)
    found = []
    for wid in r.stdout.split():
        geometry = session.xdo("getwindowgeometry", "--shell", wid).stdout
        fields = dict(line.split("=", 1) for line in geometry.split())
        found.append((int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]) * int(fields["HEIGHT"])))
    found.sort(key=lambda w: -w[2])
    return [(x, y) for x, y, _ in found]


def open_menu(session, key):
    """The place of the menu `key` opens; fails when none opens."""
    session.focus()
    session.xdo("key", "--clearmodifiers", key)
    for _ in range(40):
        time.sleep(0.1)
        shown = windows(session)
        if len(shown) == 2:
            return shown[1]
    raise SystemExit(f"{key} opened no menu ({len(windows(session))} windows shown)")


def close_menus(session):
    for _ in range(2):
        session.xdo("key", "Escape")
        time.sleep(0.2)
    for _ in range(20):
        if len(windows(session)) == 1:
            return
        time.sleep(0.1)
    raise SystemExit("Escape left a menu open")


def check(brivo, lang):
    with brivo_xvfb.Session() as session:
        session.start(brivo, extra_env={"LANG": lang, "LC_ALL": lang, "LANGUAGE": ""})
        session.wait_for_canvas()
        main_x, main_y = windows(session)[0]
        file_menu = open_menu(session, "alt+f")
        close_menus(session)
        settings_menu = open_menu(session, "alt+s")
        close_menus(session)
        f10_menu = open_menu(session, "F10")
        close_menus(session)
        print(f"{lang}: window at {main_x},{main_y}; File menu at {file_menu}, "
              f"Settings menu at {settings_menu}, F10 menu at {f10_menu}")
        if file_menu[1] <= main_y:
            raise SystemExit("the File menu is not below the menu bar")
        if settings_menu[0] <= file_menu[0]:
            raise SystemExit("Alt+S did not open a menu right of the File menu")
        if f10_menu != file_menu:
            raise SystemExit("F10 did not open the File menu")


def main():
    brivo = sys.argv[1]
    brivo_xvfb.skip_unless_tools()
    for lang in ("zh_CN.UTF-8", "en_US.UTF-8"):
        check(brivo, lang)


if __name__ == "__main__":
    main()
