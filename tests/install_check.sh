#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the
# program, the help document with every picture it shows, the desktop entry
# (valid, naming the installed program and icon) and the icon.
# Usage: install_check.sh BUILD_DIR APP_ID
# Exits 77 (skipped) when desktop-file-validate is missing.
set -euo pipefail
BUILD="$1" APP_ID="$2"
PYTHON=/usr/bin/python3
command -v desktop-file-validate >/dev/null || { echo "skipped: desktop-file-validate is not installed"; exit 77; }

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD" --prefix "$prefix" >/dev/null

failed=0
fail() { echo "FAIL: $*"; failed=1; }
need() { [ -f "$prefix/$1" ] || fail "$1 is not installed"; }

need bin/brivo
need share/brivo/brivo.htm
need share/brivo/brivo_zh_CN.htm
need share/brivo/brivo.css
need share/applications/$APP_ID.desktop
need share/icons/hicolor/scalable/apps/brivo.svg
[ "$failed" -eq 0 ] || exit 1

desktop-file-validate "$prefix/share/applications/$APP_ID.desktop" || fail "the desktop entry is not valid"

# The entry starts the installed program on one file and shows the installed icon.
entry="$prefix/share/applications/$APP_ID.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not in the hicolor theme"
grep -q '^MimeType=image/bmp;' "$entry" || fail "the entry does not offer to open BMP files"

# Every picture the help shows is installed beside it, and the icon is an SVG.
"$PYTHON" - "$prefix/share/brivo" "$prefix/share/icons/hicolor/scalable/apps/brivo.svg" <<'PY' || failed=1
import os, re, sys
import xml.etree.ElementTree as ET
folder, icon = sys.argv[1], sys.argv[2]
pictures = []
for page in ("brivo.htm", "brivo_zh_CN.htm"):
    html = open(os.path.join(folder, page), encoding="utf-8").read()
    pictures += re.findall(r'<img[^>]*\ssrc="([^"]+)"', html)
bad = 0
if not pictures:
    print("FAIL: the help shows no pictures"); bad = 1
for name in pictures:
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        print(f"FAIL: the help shows {name}, which is not installed beside it"); bad = 1
    elif name.endswith(".svg"):
        ET.parse(path)
if not ET.parse(icon).getroot().tag.endswith("svg"):
    print("FAIL: the icon is not an SVG picture"); bad = 1
sys.exit(bad)
PY

# The installed program runs from there.
version="$(env -u DISPLAY -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/brivo" --version)" ||
  fail "the installed brivo --version failed"
[[ "$version" == Brivo\ * ]] || fail "the installed brivo --version printed '$version'"

[ "$failed" -eq 0 ] && echo "installed: program, help with its pictures, desktop entry, icon"
exit "$failed"
