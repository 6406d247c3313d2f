#!/usr/bin/env bash
# The palette under a real pointer: starts brivo in Xvfb, clicks a colour
# square with xdotool and draws with it, then opens More Color by a press on
# the palette bar beside the squares, taps the spectrum's red corner, confirms
# with the Enter key and draws with the mixed colour.
#
# Usage: real_palette_xvfb.sh [BRIVO_BINARY] [SCREENSHOT_DIR]
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or Python's
# PIL is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRIVO="${1:-$ROOT/build/bin/brivo}"
SHOTS="${2:-}"
PYTHON=/usr/bin/python3

for tool in Xvfb xdotool import "$PYTHON"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
if ! "$PYTHON" -c 'import PIL' 2>/dev/null; then
  echo "skipped: Python's PIL is not installed"
  exit 77
fi
[ -x "$BRIVO" ] || { echo "no brivo binary at $BRIVO" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
brivo_pid=""
cleanup() {
  [ -n "$brivo_pid" ] && kill "$brivo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

env -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 "$BRIVO" >"$work/brivo.log" 2>&1 &
brivo_pid=$!

shot() {
  import -window root "$work/$1.png"
  [ -z "$SHOTS" ] || cp "$work/$1.png" "$SHOTS/$1.png"
}

# Where things are on the screen. `find IMAGE canvas` prints the white
# picture's top-left corner; `find IMAGE R,G,B` the centre of the region of
# that exact colour, and its right edge.
find_on_screen() {
  "$PYTHON" - "$1" "$2" <<'PY'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
w, h = img.size
what = sys.argv[2]
if what == "canvas":
    GREY, WHITE = (128, 128, 128), (255, 255, 255)
    for y in range(h - 1, -1, -1):
        xs = [x for x in range(w) if px[x, y] == GREY]
        if xs:
            right, bottom = xs[-1], y
            break
    else:
        sys.exit(1)
    top = next(y for y in range(bottom + 1) if px[right, y] == GREY)
    left = next(x for x in range(right + 1) if px[x, bottom] == GREY)
    if px[left, top] != WHITE:
        sys.exit(1)
    print(left, top)
    sys.exit(0)
colour = tuple(int(v) for v in what.split(","))
pts = [(x, y) for y in range(h) for x in range(w) if px[x, y] == colour]
if not pts:
    sys.exit(1)
xs = [p[0] for p in pts]
ys = [p[1] for p in pts]
print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, max(xs), min(xs), min(ys))
PY
}

canvas=""
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "$brivo_pid" 2>/dev/null || { echo "brivo exited early:"; cat "$work/brivo.log"; exit 1; }
  if import -window root "$work/start.png" 2>/dev/null && canvas="$(find_on_screen "$work/start.png" canvas)"; then
    break
  fi
  canvas=""
done
[ -n "$canvas" ] || { echo "the canvas never showed" >&2; exit 1; }
read -r left top <<<"$canvas"
at() { echo "$((left + $1)) $((top + $2))"; }

# A stroke of the brush (current at start-up) from (ax, y) to (bx, y).
stroke() {
  xdotool mousemove $(at "$1" "$3") mousedown 1
  for x in $(seq "$1" 4 "$2"); do xdotool mousemove $(at "$x" "$3"); done
  xdotool mouseup 1
}

colour_at() {
  "$PYTHON" - "$1" "$2" "$3" <<'PY'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
print(*px[int(sys.argv[2]), int(sys.argv[3])], sep=",")
PY
}

fail() { echo "$*" >&2; exit 1; }

# 1. The sky-blue square (slot 8), clicked by the pointer, then a stroke.
read -r sx sy _ <<<"$(find_on_screen "$work/start.png" 21,170,234)" || fail "no sky-blue square on the screen"
xdotool mousemove "$sx" "$sy" click 1
sleep 0.3
stroke 20 100 30
sleep 0.3
shot after_square
got="$(colour_at "$work/after_square.png" $(at 60 30))"
[ "$got" = "21,170,234" ] || fail "the stroke after clicking the sky-blue square is $got"

# 2. A press on the bar to the right of the squares opens More Color.
read -r _ oy oright _ <<<"$(find_on_screen "$work/start.png" 242,128,13)" || fail "no orange square"
xdotool mousemove "$((oright + 25))" "$oy" click 1
dialog=""
for _ in $(seq 40); do
  sleep 0.25
  dialog="$(xdotool search --name '^More Color$' 2>/dev/null | head -n1)" && [ -n "$dialog" ] && break
  dialog=""
done
[ -n "$dialog" ] || fail "More Color did not open"
sleep 0.5
shot dialog_open
# The spectrum's top-left block is the only pure red on the screen.
read -r _ _ _ rleft rtop <<<"$(find_on_screen "$work/dialog_open.png" 255,0,0)" || fail "no spectrum"
xdotool mousemove "$((rleft + 2))" "$((rtop + 2))" mousedown 1 mouseup 1
sleep 0.3
shot dialog_red
xdotool key Return
for _ in $(seq 40); do
  xdotool search --name '^More Color$' >/dev/null 2>&1 || break
  sleep 0.25
done
xdotool search --name '^More Color$' >/dev/null 2>&1 && fail "More Color did not close on Enter"
sleep 0.3
stroke 20 100 60
sleep 0.3
shot after_more_color
got="$(colour_at "$work/after_more_color.png" $(at 60 60))"
[ "$got" = "255,0,0" ] || fail "the stroke after More Color is $got"
got="$(colour_at "$work/after_more_color.png" $(at 60 30))"
[ "$got" = "21,170,234" ] || fail "the first stroke changed to $got"
echo "a colour square and More Color chose the brush's colour under the real pointer"
