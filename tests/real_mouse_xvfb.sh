#!/usr/bin/env bash
# Draws on the canvas with a real pointer: starts brivo in Xvfb, drags the
# brush (the tool current at start-up, black) with xdotool and checks the
# screen: a stroke along the path, white beside it, and both dots of a quick
# double tap.
#
# Then picks the line tool and its widest width on the bars and draws a
# line 7 pixels wide.
#
# Last, a key opens a dialog in the middle of a line drag, which takes the
# release away from the canvas: the line must be finished all the same,
# marked as a change, and in the file saved.
#
# Usage: real_mouse_xvfb.sh [BRIVO_BINARY]   (default: build/bin/brivo)
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or Python's
# PIL is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRIVO="${1:-$ROOT/build/bin/brivo}"
source "$ROOT/tests/xvfb_session.sh"
start_brivo
wait_for_canvas before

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

# The bars under the real pointer: the line tool's button, then the widest
# line in the options picture, then a line on the canvas.
# find_bars SHOT TOOL: the centre of the tool's button (its image from the
# tool strip, found by its black pixels left of the canvas) and the options
# picture's current choice as its blue band, which covers the choice's cell.
find_bars() {
  "$PYTHON" "$ROOT/tests/brivo_xvfb.py" bars "$1" "$ROOT/res/bitmaps/106.bmp" "$left" "$2"
}

import -window root "$work/bars.png"
bars="$(find_bars "$work/bars.png" 6)" || { echo "the line tool's button was not found" >&2; exit 1; }
read -r line_x line_y _ <<<"$bars"
xdotool mousemove "$line_x" "$line_y" click 1
sleep 0.5
import -window root "$work/line.png"
read -r _ _ bl bt br bb <<<"$(find_bars "$work/line.png" 6)"
# The line's picture highlights its first width, a band of (0, 0)-(40, 15).
[ "$((br - bl)) $((bb - bt))" = "40 15" ] || {
  echo "after the line button the options band is ${bl},${bt}-${br},${bb}" >&2; exit 1; }
# Its fourth cell, (0, 43)-(40, 62): the widest line.
xdotool mousemove "$((bl + 20))" "$((bt + 50))" click 1
sleep 0.5
import -window root "$work/wide.png"
read -r _ _ wl wt wr wb <<<"$(find_bars "$work/wide.png" 6)"
[ "$((wl - bl)) $((wt - bt)) $((wr - bl)) $((wb - bt))" = "0 43 40 62" ] || {
  echo "after the options press the band is $((wl - bl)),$((wt - bt))-$((wr - bl)),$((wb - bt))" >&2
  exit 1; }
xdotool mousemove $(at 20 160) mousedown 1 mousemove $(at 60 160) mousemove $(at 100 160) mouseup 1
sleep 0.5
import -window root "$work/drawn.png"
"$PYTHON" - "$work/drawn.png" "$left" "$top" <<'EOF'
import sys
from PIL import Image
px = Image.open(sys.argv[1]).convert("RGB").load()
left, top = int(sys.argv[2]), int(sys.argv[3])
BLACK = (0, 0, 0)
column = [y for y in range(150, 171) if px[left + 60, top + y] == BLACK]
if len(column) != 7:
    print(f"the line at x 60 covers rows {column}, not 7 rows")
    sys.exit(1)
print("the line tool, its widest width and the line drew under the real pointer")
EOF

# The first save names the picture, so that Save later writes without asking.
win="$(xdotool search --name ' - Brivo$' | head -n1)"
[ -n "$win" ] || { echo "no main window" >&2; exit 1; }
# The dialog whose title matches, once it shows.
dialog() {
  for _ in $(seq 50); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -v "^$win\$" | head -n1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no dialog titled $1 showed" >&2
  return 1
}
saved="$work/saved.bmp"
xdotool mousemove $(at 150 150) key ctrl+s
box="$(dialog '^File to save as$')"
xdotool windowfocus --sync "$box" type --delay 20 "$saved"
xdotool key Return
for _ in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || { echo "the first save wrote nothing" >&2; exit 1; }
sleep 0.3
case "$(xdotool getwindowname "$win")" in
  *'*'*) echo "saved, yet the title shows a change: $(xdotool getwindowname "$win")" >&2; exit 1 ;;
esac

# A line dragged across, and Ctrl+O while the button is still held.
xdotool mousemove $(at 20 150) mousedown 1
for x in $(seq 24 4 120); do xdotool mousemove $(at "$x" 150); done
xdotool key ctrl+o
question="$(dialog '^Brivo$')"
title="$(xdotool getwindowname "$win")"
case "$title" in
  *'*'*) ;;
  *) echo "the stroke under the dialog is no change: the title is \"$title\"" >&2; exit 1 ;;
esac
# Save the change, then cancel the Open dialog; only now the button comes up.
xdotool windowfocus --sync "$question" key Return
open="$(dialog '^Open$')"
xdotool windowfocus --sync "$open" key Escape
xdotool mouseup 1
sleep 0.5

"$PYTHON" - "$saved" <<'EOF'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
checks = [
    ("the dragged line", (70, 150), BLACK),
    ("its start", (22, 150), BLACK),
    ("above it", (70, 140), WHITE),
    ("the first line", (60, 160), BLACK),
    ("the first stroke", (70, 30), BLACK),
]
failed = [f"{name} at {p}: {px[p]}, not {want}" for name, p, want in checks if px[p] != want]
if failed:
    print("the file saved under the dialog:\n" + "\n".join(failed))
    sys.exit(1)
print(f"a dialog opened by a key during a drag: the stroke was saved ({len(checks)} points checked)")
EOF
