#!/usr/bin/env bash
# Moves a block with the selection tool under a real pointer: starts the
# program in Xvfb on a picture with a red block fenced by green pixels (the
# file named on the command line), picks the selection tool on the tool bar,
# marks the block with a rubber band and drags it with xdotool, then checks
# the screen (the block moved, its old place white, the fence whole), Undo
# (Ctrl+Z), a drag cancelled with Escape, and the file Ctrl+S writes.
#
# Usage: selection_xvfb.sh [BRIVO_BINARY]   (default: build/bin/brivo)
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or Python's
# PIL is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRIVO="${1:-$ROOT/build/bin/brivo}"
source "$ROOT/tests/xvfb_session.sh"

# The picture: white, a red block (20, 20)-(60, 50) and green pixels in the
# column and the row just beyond its right and bottom edges.
"$PYTHON" - "$work/block.bmp" <<'PY'
import sys
from PIL import Image
img = Image.new("RGB", (200, 150), (255, 255, 255))
px = img.load()
for y in range(20, 50):
    for x in range(20, 60):
        px[x, y] = (255, 0, 0)
for y in range(20, 51):
    px[60, y] = (0, 255, 0)
for x in range(20, 61):
    px[x, 50] = (0, 255, 0)
img.save(sys.argv[1])
PY

start_brivo "$work/block.bmp"

# The canvas's top-left corner, once the picture with its red block shows.
locate_block_picture() {
  local corner
  corner="$(locate_canvas "$1")" || return 1
  read -r cl ct <<<"$corner"
  [ "$("$PYTHON" "$ROOT/tests/brivo_xvfb.py" pixel "$1" $((cl + 30)) $((ct + 30)))" = "255,0,0" ] || return 1
  echo "$cl $ct"
}

# The centre of the selection tool's button: its image, the first of the
# tool strip, found by its black pixels left of the canvas.
find_select_button() {
  "$PYTHON" - "$1" "$ROOT/res/bitmaps/106.bmp" "$2" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
strip = Image.open(sys.argv[2]).convert("RGB")
canvas_left = int(sys.argv[3])
px, sp = shot.load(), strip.load()
BLACK = (0, 0, 0)
ink = [(x, y) for y in range(15) for x in range(16) if sp[x, y] == BLACK]
others = [(x, y) for y in range(15) for x in range(16) if sp[x, y] != BLACK]
for y in range(0, shot.size[1] - 15):
    for x in range(0, canvas_left - 16):
        if all(px[x + dx, y + dy] == BLACK for dx, dy in ink) and \
           not all(px[x + dx, y + dy] == BLACK for dx, dy in others):
            print(x + 8, y + 7)
            sys.exit(0)
sys.exit(1)
PY
}

wait_for_canvas start locate_block_picture

button="$(find_select_button "$work/start.png" "$left")" || {
  echo "the selection tool's button was not found" >&2; exit 1; }
read -r button_x button_y <<<"$button"
xdotool mousemove "$button_x" "$button_y" click 1
sleep 0.3
# From (x0, y0) to (x1, y1) in ten moves, as a hand drags.
drag_steps() {
  for i in $(seq 1 10); do
    xdotool mousemove $(at "$(($1 + ($3 - $1) * i / 10))" "$(($2 + ($4 - $2) * i / 10))")
  done
}
# A whole drag: the press, the moves, the release.
drag() {
  xdotool mousemove $(at "$1" "$2") mousedown 1
  drag_steps "$@"
  xdotool mouseup 1
}
shot() {
  sleep 0.4
  import -window root "$work/$1.png"
}

# Checks the image $1 against "name x y r g b" lines on stdin; with
# "screen" as $2 the points are canvas coordinates.
check() {
  "$PYTHON" - "$work/$1" "$left" "$top" "$2" <<'PY'
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("RGB")
px = img.load()
dx, dy = (int(sys.argv[2]), int(sys.argv[3])) if sys.argv[4] == "screen" else (0, 0)
name_of_image = sys.argv[1].rsplit("/", 1)[-1]
failed = []
for line in sys.stdin:
    if not line.strip():
        continue
    name, x, y, r, g, b = line.rsplit(None, 5)
    want = (int(r), int(g), int(b))
    got = px[int(x) + dx, int(y) + dy]
    if got != want:
        failed.append(f"{name_of_image}: {name} at ({x}, {y}): {got}, not {want}")
print("\n".join(failed) if failed else f"{name_of_image}: all points as expected")
sys.exit(1 if failed else 0)
PY
}

# The rubber band around the red block: its dotted border shows one pixel
# outside it, the picture unchanged.
drag 20 20 60 50
shot marked
check marked.png screen <<'PTS'
border dot above the block 19 19 0 0 0
no dot between 20 19 255 255 255
border dot left of the block 19 21 0 0 0
block 30 30 255 0 0
fence column 60 30 0 255 0
PTS

# The drag: from inside the block, 100 right and 60 down.
drag 40 35 140 95
shot moved
check moved.png screen <<'PTS'
moved block top-left 120 80 255 0 0
moved block bottom-right 159 109 255 0 0
old place 20 20 255 255 255
old place 59 49 255 255 255
fence column kept 60 30 0 255 0
fence row kept 30 50 0 255 0
right of the new place 165 95 255 255 255
PTS

# Ctrl+Z puts it back.
xdotool key ctrl+z
shot undone
check undone.png screen <<'PTS'
block back 20 20 255 0 0
block back 59 49 255 0 0
moved block gone 140 95 255 255 255
fence column 60 30 0 255 0
PTS

# Moved again; then a drag cancelled with Escape changes nothing.
drag 40 35 140 95
xdotool mousemove $(at 130 90) mousedown 1
drag_steps 130 90 30 30
xdotool key Escape
xdotool mouseup 1
shot cancelled
check cancelled.png screen <<'PTS'
block stays 125 85 255 0 0
old place stays white 25 25 255 255 255
PTS

# Ctrl+S writes the moved block into the file.
xdotool key ctrl+s
for _ in $(seq 40); do
  sleep 0.25
  cp "$work/block.bmp" "$work/saved.bmp"
  if check saved.bmp file >/dev/null 2>&1 <<<"moved 120 80 255 0 0"; then break; fi
done
check saved.bmp file <<'PTS'
moved block top-left 120 80 255 0 0
moved block bottom-right 159 109 255 0 0
old place 20 20 255 255 255
old place 59 49 255 255 255
fence column kept 60 30 0 255 0
fence row kept 30 50 0 255 0
below the new place 140 110 255 255 255
PTS
echo "the selection moved under the real pointer"
