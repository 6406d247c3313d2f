#!/usr/bin/env bash
# brivo --help and --version answer with no display and no Qt platform
# chosen, without opening a window, and so does every mistake on the command
# line: the usage on the error stream and exit 2.
# Usage: cli_without_display.sh BRIVO_BINARY
set -uo pipefail
BRIVO="$1"
failed=0
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${LOCALE:+LC_ALL=$LOCALE LANG=$LOCALE LANGUAGE=} \
    "$BRIVO" "$@" >"$out" 2>"$err"
}
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT

expect() {  # expect NAME WANTED_RC STREAM PATTERN -- ARGS...
  local name="$1" want="$2" stream="$3" pattern="$4"
  shift 5
  run "$@"
  local rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL $name: exit $rc, wanted $want"; cat "$out" "$err"; failed=1; return
  fi
  if ! grep -Eq -- "$pattern" "$stream"; then
    echo "FAIL $name: no '$pattern' in its output"; cat "$out" "$err"; failed=1; return
  fi
  echo "ok   $name"
}

expect help 0 "$out" '^Usage: .*brivo \[options\] \[file\]' -- --help
expect short-help 0 "$out" '^Usage: ' -- -h
expect version 0 "$out" '^Brivo [0-9]+\.[0-9]+\.[0-9]+$' -- --version
expect short-version 0 "$out" '^Brivo [0-9]' -- -v
expect unknown-option 2 "$err" "^Unknown option 'bogus'" -- --bogus
expect unknown-option-usage 2 "$err" '^Usage: .*brivo \[options\] \[file\]' -- --bogus
expect two-files 2 "$err" '^Brivo opens one picture at a time\.' -- a.bmp b.bmp
expect empty-file-name 2 "$err" '^The file name is empty\.' -- ""
expect qt-option-without-its-value 2 "$err" "^Missing value after '-platform'" -- -platform
# Under a Chinese locale the answers are Chinese too.
LOCALE=zh_CN.UTF-8
expect chinese-two-files 2 "$err" '^Brivo 一次只打开一张图片。' -- a.bmp b.bmp
expect chinese-hint 2 "$err" '使用“--help”查看更多信息。' -- a.bmp b.bmp
expect chinese-help 0 "$out" '显示命令行帮助。' -- --help
LOCALE=
exit "$failed"
