#!/bin/bash
# Brivo against the floor (FloorClient.cpp: the file read, its visible block
# decoded and put on the screen, nothing else), the same work through Qt
# Widgets (QtFloorClient.cpp) and, where it is installed, mtPaint,
# each timed from the outside by ScreenProbe.cpp under Xvfb on a 4000 × 3000
# 24-bit picture: start-up to picture, a zoom change each way, first ink at
# 400 %. Medians of 5 (RUNS), printed side by side with the ratios to the
# floor.
#
#   bench/floor/run.sh [BUILD_DIR]
#
# BUILD_DIR (default build/) holds bin/brivo, bin/brivo_floor_client,
# bin/brivo_qt_floor_client and bin/brivo_screen_probe (built with the
# benchmarks; the Xlib ones where the X11, XDamage and XTest libraries are
# found). BRIVO_BEFORE=/path/to/brivo adds a column
# for another Brivo, e.g. one built from main, run in the same session.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
RUNS="${RUNS:-5}"
BRIVO="$BUILD/bin/brivo"
FLOOR="$BUILD/bin/brivo_floor_client"
QT_FLOOR="$BUILD/bin/brivo_qt_floor_client"
PROBE="$BUILD/bin/brivo_screen_probe"
for f in "$BRIVO" "$FLOOR" "$QT_FLOOR" "$PROBE"; do
  [ -x "$f" ] || { echo "missing $f (build with -DBRIVO_BENCH=ON)" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "missing convert (ImageMagick)" >&2; exit 1; }
# Xvfb on a display of its own, the scratch folder `work` and its cleanup,
# as the real-window tests have them.
source "$ROOT/tests/xvfb_session.sh"

picture="$work/picture.bmp"
convert -size 4000x3000 gradient:red-blue -type TrueColor "BMP3:$picture"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

probe() {
  "$PROBE" --runs "$RUNS" "$@"
}

# The floor's window is Brivo's canvas at its first start (800 × 600 window,
# 724 × 502 canvas); its key goes 100 % ↔ 400 %.
probe --at 340,237 --step "zoom 1→4=z" --step "first ink at 4=click" --step "zoom 4→1=z" \
  -- "$FLOOR" "$picture" 724 502 >"$work/floor.txt"
# The same through Qt Widgets: what Qt itself adds.
probe --at 340,237 --step "zoom 1→4=z" --step "first ink at 4=click" --step "zoom 4→1=z" \
  -- "$QT_FLOOR" "$picture" 724 502 >"$work/qt-floor.txt"

# Brivo steps up to 400 % one level a key (Ctrl++: 100, 200, 300, 400);
# the timed change is the last step, 300 → 400, and back with Ctrl+1.
brivo_run() {
  mkdir -p "$work/home-$2"
  HOME="$work/home-$2" XDG_CONFIG_HOME="$work/home-$2/config" env -u QT_QPA_PLATFORM \
    "$PROBE" --runs "$RUNS" --at 400,300 --step "-zoom=ctrl+plus,ctrl+plus" \
    --step "zoom 1→4=ctrl+plus" --step "first ink at 4=click" --step "zoom 4→1=ctrl+1" \
    -- "$1" "$picture" >"$work/$2.txt"
}
brivo_run "$BRIVO" brivo
columns=(floor qt-floor brivo)
if [ -n "${BRIVO_BEFORE:-}" ]; then
  brivo_run "$BRIVO_BEFORE" before
  columns+=(before)
fi
if command -v mtpaint >/dev/null; then
  mkdir -p "$work/home-mtpaint"
  # Its keys 5 and 4 choose 400 % and 100 %. Its window keeps its own size
  # (630 × 400 at the first start, a canvas of about 520 × 265).
  HOME="$work/home-mtpaint" probe --at 300,200 --step "zoom 1→4=5" --step "first ink at 4=click" \
    --step "zoom 4→1=4" -- mtpaint "$picture" >"$work/mtpaint.txt"
  columns+=(mtpaint)
fi

# One line a measure: each program's median, then each one's ratio to the
# floor.
printf '%-16s' "median ms"
for c in "${columns[@]}"; do printf '%10s' "$c"; done
for c in "${columns[@]:1}"; do printf '%16s' "$c/floor"; done
printf '\n'
awk -F'\t' -v cols="${columns[*]}" -v dir="$work" '
  BEGIN {
    n = split(cols, name, " ")
    for (i = 1; i <= n; ++i) {
      file = dir "/" name[i] ".txt"
      while ((getline line < file) > 0) {
        split(line, f, "\t")
        if (!(f[1] in seen)) { seen[f[1]] = 1; order[++rows] = f[1] }
        value[f[1], i] = f[2]
      }
    }
    for (r = 1; r <= rows; ++r) {
      m = order[r]
      printf "%-16s", m
      for (i = 1; i <= n; ++i) printf "%10s", ((m, i) in value) ? value[m, i] : "-"
      for (i = 2; i <= n; ++i) {
        if (((m, i) in value) && ((m, 1) in value) && value[m, 1] > 0)
          printf "%16.2f", value[m, i] / value[m, 1]
        else
          printf "%16s", "-"
      }
      printf "\n"
    }
  }'
echo
echo "Every run (ms):"
for c in "${columns[@]}"; do
  sed "s/^/  $c: /" "$work/$c.txt"
done
