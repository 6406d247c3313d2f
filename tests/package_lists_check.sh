#!/usr/bin/env bash
# The two package lists: scripts/packages.txt (building and running, what
# run.sh installs) and scripts/packages-test.txt (the tests' tools besides).
# Checks that no package is on both, that the installer asks for the first
# list alone by default and for both when given both, and that configuring
# Brivo without tests and benchmarks reads no file of a package on the test
# list.
# Usage: package_lists_check.sh SOURCE_DIR
# Exits 77 (skipped) without strace or dpkg.
set -uo pipefail
ROOT="$1"
for tool in strace dpkg cmake; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

names() { grep -v '^#' "$1" | sed '/^$/d' | sort; }
names "$ROOT/scripts/packages.txt" >"$work/run"
names "$ROOT/scripts/packages-test.txt" >"$work/test"
both="$(comm -12 "$work/run" "$work/test" | tr "\n" " ")"
[ -z "$both" ] || fail "on both lists: $both"

# The installer, with every package taken as missing and apt-get recording
# what it is asked for.
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = install ] && printf "%%s\\n" "$@" | grep -v "^-" | sed 1d >>"%s"\nexit 0\n' \
  "$work/asked" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
asked() {  # asked LIST...: the packages install_missing_packages asks for
  rm -f "$work/asked"
  PATH="$work/bin:$PATH" bash -c 'source "$1/scripts/common.sh"; shift; install_missing_packages "$@"' \
    _ "$ROOT" "$@" >/dev/null
  sort "$work/asked"
}
[ "$(asked)" = "$(cat "$work/run")" ] || fail "without a list the installer does not ask for packages.txt alone"
[ "$(asked "$ROOT/scripts/packages.txt" "$ROOT/scripts/packages-test.txt")" = \
  "$(sort -u "$work/run" "$work/test")" ] || fail "with both lists the installer does not ask for both"
grep -q 'install_missing_packages$' "$ROOT/scripts/run.sh" || fail "run.sh does not install packages.txt alone"
lists='install_missing_packages "?(\$ROOT/)?scripts/packages.txt"? "?(\$ROOT/)?scripts/packages-test.txt'
for script in scripts/test.sh .ci/run; do
  grep -Eq "$lists" "$ROOT/$script" || fail "$script does not install both lists"
done

# A configure without tests and benchmarks, traced: the files it reads (a
# folder is shared by many packages and says nothing). pkg-config looks
# through every .pc file while it searches, so its own reads say nothing
# either.
strace -f -qq -e trace=openat,execve -o "$work/trace" \
  cmake -S "$ROOT" -B "$work/build" -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the configure failed"; }
pkg_config_pids="$(grep -E 'execve\("[^"]*pkg-?conf' "$work/trace" | awk '{print $1}' | sort -u)"
grep -v ENOENT "$work/trace" | awk -v skip=" $(echo $pkg_config_pids) " 'index(skip, " " $1 " ") == 0' |
  grep -o '"/[^"]*"' | tr -d '"' | grep -Ev '^/(tmp|proc|dev|sys)/' | grep -v "^$ROOT/" |
  sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$work/read"
xargs -a "$work/read" -d '\n' dpkg -S 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | tr -d ' ' |
  sed 's/:.*//' | sort -u >"$work/used"
used_test="$(comm -12 "$work/used" "$work/test" | tr "\n" " ")"
[ -z "$used_test" ] || fail "configuring without tests reads files of: $used_test"

[ "$failed" -eq 0 ] && echo "the package lists are split as building, running and testing need"
exit "$failed"
