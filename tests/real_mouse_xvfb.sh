#!/usr/bin/env bash
# Draws on the canvas with a real pointer: starts brivo in Xvfb, drags the
# brush (the tool current at start-up, black) with xdotool and checks the
# screen: a stroke along the path, white beside it, and both dots of a quick
# double tap.
#
# Usage: real_mouse_xvfb.sh [BRIVO_BINARY]   (default: build/bin/brivo)
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or Python's
# PIL is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRIVO="${1:-$ROOT/build/bin/brivo}"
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

# Xvfb picks a free display number itself, so parallel runs never race for one.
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

# The canvas's top-left corner on the screen: the grey around the white
# picture gives it away.
locate_canvas() {
  "$PYTHON" - "$1" <<'EOF'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
w, h = img.size
GREY, WHITE = (128, 128, 128), (255, 255, 255)
# The lowest, rightmost grey pixel is the canvas's bottom-right corner.
for y in range(h - 1, -1, -1):
    xs = [x for x in range(w) if px[x, y] == GREY]
    if xs:
        right, bottom = xs[-1], y
        break
else:
    sys.exit(1)
# Up the right column to the first grey row, along the bottom row to the first
# grey column: the canvas's top and left edges.
top = next(y for y in range(bottom + 1) if px[right, y] == GREY)
left = next(x for x in range(right + 1) if px[x, bottom] == GREY)
if px[left, top] != WHITE:
    sys.exit(1)
print(left, top)
EOF
}

canvas=""
for _ in $(seq 60); do
  sleep 0.5
  kill -0 "$brivo_pid" 2>/dev/null || { echo "brivo exited early:"; cat "$work/brivo.log"; exit 1; }
  if import -window root "$work/before.png" 2>/dev/null && canvas="$(locate_canvas "$work/before.png")"; then
    break
  fi
  canvas=""
done
[ -n "$canvas" ] || { echo "the canvas never showed" >&2; exit 1; }
read -r left top <<<"$canvas"
at() { echo "$((left + $1)) $((top + $2))"; }

# A stroke right, then down, in small steps as a hand would make it.
xdotool mousemove $(at 20 30) mousedown 1
for x in $(seq 24 4 120); do xdotool mousemove $(at "$x" 30); done
for y in $(seq 34 4 90); do xdotool mousemove $(at 120 "$y"); done
xdotool mouseup 1
# A quick double tap, the second a little to the right but within the
# double-click distance: the second press arrives as a double click.
xdotool mousemove $(at 40 120) click 1 mousemove $(at 44 120) click 1
sleep 0.5
import -window root "$work/after.png"

"$PYTHON" - "$work/after.png" "$left" "$top" <<'EOF'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
left, top = int(sys.argv[2]), int(sys.argv[3])
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
def canvas(x, y):
    return px[left + x, top + y]
checks = [
    ("stroke start", (20, 30), BLACK),
    ("along the stroke", (70, 30), BLACK),
    ("the turn", (120, 30), BLACK),
    ("down the stroke", (120, 60), BLACK),
    ("stroke end", (120, 90), BLACK),
    ("inside the bend", (70, 60), WHITE),
    ("beside the stroke", (70, 40), WHITE),
    ("first tap", (40, 120), BLACK),
    ("second tap", (46, 120), BLACK),
    ("right of the taps", (49, 120), WHITE),
]
failed = [f"{name} at {p}: {canvas(*p)}, not {want}" for name, p, want in checks
          if canvas(*p) != want]
if failed:
    print("\n".join(failed))
    sys.exit(1)
print(f"the brush drew under the real pointer ({len(checks)} points checked)")
EOF
