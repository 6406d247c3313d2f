#!/usr/bin/env bash
# The Debian package cpack made from this build: its control fields and
# dependencies, exactly the files it installs with their owners and modes,
# icons of the sizes their folders name, the licence, and what lintian,
# appstreamcli and desktop-file-validate say about it.
# Usage: package_check.sh BRIVO_BINARY PACKAGE_FOLDER SOURCE_DIR APP_ID PROJECT_VERSION
# Exits 77 (skipped) when a validator is missing.
set -uo pipefail
BRIVO="$1" FOLDER="$2" SOURCE="$3" APP_ID="$4" PROJECT_VERSION="$5"
PYTHON=/usr/bin/python3
for tool in dpkg-deb lintian appstreamcli desktop-file-validate "$PYTHON"; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# One version throughout: the project's, the program's and the package's.
version="$(env -u DISPLAY "$BRIVO" --version)"
[ "$version" = "Brivo $PROJECT_VERSION" ] || { echo "FAIL: brivo --version printed '$version', not the project's $PROJECT_VERSION"; exit 1; }
version="$PROJECT_VERSION"
arch="$(dpkg --print-architecture)"
deb="$FOLDER/brivo_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "FAIL: cpack made no $(basename "$deb") in $FOLDER"; exit 1; }

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', wanted '$2'"
}
expect_field Package brivo
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section graphics
expect_field Priority optional
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is no name and address"
description="$(field Description)"
[ -n "$(head -n 1 <<<"$description")" ] || fail "the description has no summary"
[ "$(wc -l <<<"$description")" -ge 4 ] || fail "the description has no text a software centre can show"

# Dependencies: the libraries the binary links, each with the lowest version
# it needs, and the CJK font the Chinese menus are drawn with.
depends="$(field Depends)"
IFS=, read -ra entries <<<"$depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  named=0
  for entry in "${entries[@]}"; do [[ "${entry# }" == "$library (>= "[0-9]* ]] && named=1; done
  [ "$named" -eq 1 ] || fail "Depends does not name $library with a version: $depends"
done
named=0
for entry in "${entries[@]}"; do [ "${entry# }" = fonts-wqy-microhei ] && named=1; done
[ "$named" -eq 1 ] || fail "Depends does not name the CJK font: $depends"

# Exactly these files, root's, the program executable and the rest readable.
expected="$(
  {
    echo usr/bin/brivo
    echo "usr/share/applications/$APP_ID.desktop"
    echo "usr/share/metainfo/$APP_ID.metainfo.xml"
    echo usr/share/brivo/brivo.htm
    echo usr/share/brivo/brivo_zh_CN.htm
    echo usr/share/brivo/brivo.css
    for picture in "$SOURCE"/res/help/*.svg; do echo "usr/share/brivo/$(basename "$picture")"; done
    echo usr/share/doc/brivo/changelog.gz
    echo usr/share/doc/brivo/copyright
    echo usr/share/man/man1/brivo.1.gz
    echo usr/share/icons/hicolor/scalable/apps/brivo.svg
    for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/brivo.png"; done
  } | sort
)"
listing="$(dpkg-deb -c "$deb")"
actual="$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)"
[ "$actual" = "$expected" ] || fail "the package's files differ from those wanted (< wanted, > packaged):
$(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]')"
while read -r mode owner _ _ _ path _; do
  case "$path" in
    ./usr/bin/brivo) want=-rwxr-xr-x ;;
    */) want=drwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, wanted $want"
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
done <<<"$listing"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Each bitmap icon is as large as its folder says and shows the picture.
"$PYTHON" - "$root/usr/share/icons/hicolor" <<'PY' || failed=1
import glob, os, re, sys
from PIL import Image
bad = 0
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*x*", "apps", "brivo.png"))):
    w, h = map(int, re.search(r"/(\d+)x(\d+)/apps/", path).groups())
    with Image.open(path) as icon:
        if icon.format != "PNG" or icon.size != (w, h):
            print(f"FAIL: {path} is a {icon.format} of {icon.size}, not {w}x{h}"); bad = 1
        elif icon.convert("RGBA").getextrema()[3][1] < 255:
            print(f"FAIL: {path} shows nothing"); bad = 1
sys.exit(bad)
PY

# The changelog and the metainfo's release name the version the program prints.
[ "$(zcat "$root/usr/share/doc/brivo/changelog.gz" | head -n 1)" = "brivo ($version) unstable; urgency=medium" ] ||
  fail "the changelog's first entry is not version $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "the metainfo's release is not version $version"

# The licence: the copyright file holds LICENSE's holder and terms, and the
# metainfo and the help name it.
"$PYTHON" - "$SOURCE/LICENSE" "$root/usr/share/doc/brivo/copyright" <<'PY' || failed=1
import re, sys
licence = open(sys.argv[1], encoding="utf-8").read()
holder, terms = re.search(r"^Copyright \(c\) (.+?)\n\n(.*)", licence, re.S | re.M).groups()
fields = open(sys.argv[2], encoding="utf-8").read()
copyright = re.search(r"^Copyright: (.+)$", fields, re.M)
text = re.search(r"^License: Expat\n((?: .*\n?)+)", fields, re.M)
given = "\n".join("" if l == " ." else l[1:] for l in text.group(1).splitlines()) if text else ""
if not copyright or copyright.group(1) != holder:
    print(f"FAIL: the copyright file does not name '{holder}'"); sys.exit(1)
if given.strip() != terms.strip():
    print("FAIL: the copyright file's terms are not LICENSE's"); sys.exit(1)
PY
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "the metainfo does not give the MIT licence"
grep -q 'MIT' "$root/usr/share/brivo/brivo.htm" || fail "the help does not name the licence"

desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop" || fail "desktop-file-validate finds fault with the entry"
# The metainfo, alone and with the desktop entry and icons it names.
for check in validate validate-tree; do
  target="$root/usr/share/metainfo/$APP_ID.metainfo.xml"
  [ "$check" = validate-tree ] && target="$root"
  verdict="$(appstreamcli "$check" --no-net "$target" 2>&1)"
  rc=$?
  if [ "$rc" -ne 0 ] || grep -Eq '^ *[EW]: ' <<<"$verdict"; then
    fail "appstreamcli $check finds fault:"
    echo "$verdict"
  fi
done

# lintian: no error; warnings are shown.
verdict="$(lintian --fail-on error "$deb" 2>&1)" || fail "lintian reports errors"
[ -z "$verdict" ] || echo "$verdict"

[ "$failed" -eq 0 ] && echo "$(basename "$deb"): fields, dependencies, files, icons, licence, metainfo, desktop entry and lintian in order"
exit "$failed"
