#!/usr/bin/env bash
# Installs the package with apt, runs the installed brivo, purges the package
# and checks that none of its files, and no folder only it had, stays behind.
# Runs only as root (CI runs the tests so) and only where no brivo package is
# installed, so a machine's own installation is never touched; exits 77
# (skipped) otherwise. Runs of it on one machine take turns.
# Usage: package_install_check.sh BRIVO_BINARY PACKAGE_FOLDER
set -uo pipefail
BRIVO="$1" FOLDER="$(cd "$2" && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }

version="$(env -u DISPLAY "$BRIVO" --version)"
deb="$FOLDER/brivo_${version#Brivo }_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: cpack made no $(basename "$deb") in $FOLDER"; exit 1; }

exec 9>/var/lock/brivo-package-install-check.lock
flock -w 900 9 || { echo "FAIL: another run kept the lock for 15 minutes"; exit 1; }
state="$(dpkg-query -W -f='${db:Status-Status}' brivo 2>/dev/null)"
if [ -n "$state" ] && [ "$state" != not-installed ]; then
  echo "skipped: a brivo package is installed here ($state); it is left alone"
  exit 77
fi

apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 "$@" >/dev/null
}
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# Whatever happens below, the machine is left without the package.
trap 'apt purge brivo 2>/dev/null' EXIT

apt install --no-install-recommends "$deb" || { echo "FAIL: apt could not install $deb"; exit 1; }
installed="$(env -u DISPLAY -u QT_QPA_PLATFORM /usr/bin/brivo --version)" || fail "the installed brivo --version failed"
[ "$installed" = "$version" ] || fail "the installed brivo --version printed '$installed', not '$version'"
[ "$(man -w brivo 2>/dev/null)" = /usr/share/man/man1/brivo.1.gz ] || fail "man does not find the installed page"

apt purge brivo || fail "apt could not remove the package"
state="$(dpkg-query -W -f='${db:Status-Status}' brivo 2>/dev/null)"
[ -z "$state" ] || [ "$state" = not-installed ] || fail "brivo is '$state' after the purge"
while read -r mode _ _ _ _ path _; do
  path="${path#.}"
  path="${path%/}"
  [ -z "$path" ] && continue
  if [[ "$mode" != d* ]]; then
    [ -e "$path" ] && fail "$path stays after the purge"
  elif [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "the empty folder $path stays after the purge, and no other package has it"
  fi
done < <(dpkg-deb -c "$deb")

[ "$failed" -eq 0 ] && echo "installed, ran $installed, and purged without a trace"
exit "$failed"
