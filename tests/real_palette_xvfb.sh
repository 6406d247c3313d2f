#!/usr/bin/env bash
# The palette under a real pointer: starts brivo in Xvfb, clicks a colour
# square with xdotool and draws with it, then opens More Color by a press on
# the palette bar beside the squares, taps the spectrum's red corner, confirms
# with the Enter key and draws with the mixed colour; a right click on a
# square then gives the right button its colour.
#
# Usage: real_palette_xvfb.sh [BRIVO_BINARY] [SCREENSHOT_DIR]
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or Python's
# PIL is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRIVO="${1:-$ROOT/build/bin/brivo}"
SHOTS="${2:-}"
source "$ROOT/tests/xvfb_session.sh"
start_brivo

shot() {
  import -window root "$work/$1.png"
  [ -z "$SHOTS" ] || cp "$work/$1.png" "$SHOTS/$1.png"
}

# Where a colour is on the screen: `find_on_screen IMAGE R,G,B` prints the
# centre of the region of that exact colour, its right edge, left and top.
find_on_screen() {
  "$PYTHON" - "$1" "$2" <<'PY'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
w, h = img.size
what = sys.argv[2]
colour = tuple(int(v) for v in what.split(","))
pts = [(x, y) for y in range(h) for x in range(w) if px[x, y] == colour]
if not pts:
    sys.exit(1)
xs = [p[0] for p in pts]
ys = [p[1] for p in pts]
print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, max(xs), min(xs), min(ys))
PY
}

wait_for_canvas start

# A stroke of the brush (current at start-up) from (ax, y) to (bx, y), with
# the left button or the one given fourth.
stroke() {
  local button="${4:-1}"
  xdotool mousemove $(at "$1" "$3") mousedown "$button"
  for x in $(seq "$1" 4 "$2"); do xdotool mousemove $(at "$x" "$3"); done
  xdotool mouseup "$button"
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

# 3. A right click on the green square makes it the second colour, which a
# right-button stroke draws with; the left button still draws red.
read -r yx yy _ <<<"$(find_on_screen "$work/start.png" 0,255,0)" || fail "no green square"
xdotool mousemove "$yx" "$yy" click 3
sleep 0.3
stroke 20 100 90 3
sleep 0.3
stroke 20 100 120
sleep 0.3
shot after_right
got="$(colour_at "$work/after_right.png" $(at 60 90))"
[ "$got" = "0,255,0" ] || fail "the right-button stroke is $got"
got="$(colour_at "$work/after_right.png" $(at 60 120))"
[ "$got" = "255,0,0" ] || fail "the left-button stroke after the right click is $got"
echo "a colour square, More Color and a right click chose the brush's colours under the real pointer"
