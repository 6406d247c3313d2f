# Sourced by the real-pointer tests: checks what they need (exit 77, skipped,
# when something is missing), makes a scratch folder `work` that goes with the
# script, starts Xvfb on a display number it picks itself (so parallel runs
# never race for one), and offers start_brivo and locate_canvas.
# Expects BRIVO (the program) and ROOT (the repository) to be set.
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

# Brivo on the real display with the given arguments. The file dialogs keep
# their state in the home folder, the program its settings: the scratch one.
start_brivo() {
  env -u QT_QPA_PLATFORM -u XDG_STATE_HOME HOME="$work" XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS=detect_leaks=0 "$BRIVO" "$@" >"$work/brivo.log" 2>&1 &
  brivo_pid=$!
}

# The canvas's top-left corner in a screenshot: the white picture at the
# top-left of the largest grey region.
locate_canvas() {
  "$PYTHON" "$ROOT/tests/brivo_xvfb.py" canvas "$1"
}

# Waits for the canvas to show, screenshot in $work/NAME.png, then sets
# `left` and `top` to its corner and offers `at X Y` (canvas to screen).
# LOCATOR (default locate_canvas) may check the picture too.
wait_for_canvas() {
  local name="$1" locator="${2:-locate_canvas}" canvas=""
  for _ in $(seq 60); do
    sleep 0.5
    kill -0 "$brivo_pid" 2>/dev/null || { echo "brivo exited early:"; cat "$work/brivo.log"; exit 1; }
    if import -window root "$work/$name.png" 2>/dev/null && canvas="$("$locator" "$work/$name.png")"; then
      break
    fi
    canvas=""
  done
  [ -n "$canvas" ] || { echo "the canvas never showed" >&2; exit 1; }
  read -r left top <<<"$canvas"
}
at() { echo "$((left + $1)) $((top + $2))"; }
