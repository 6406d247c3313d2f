# Shared by run.sh and test.sh: installs the missing Debian packages and
# builds Brivo into build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc)}"

# install_missing_packages [LIST...]: the packages the lists name (one a line,
# # for comments; scripts/packages.txt when none is given) that are missing.
install_missing_packages() {
  local lists=("$@") wanted missing=()
  [ ${#lists[@]} -eq 0 ] && lists=("$ROOT/scripts/packages.txt")
  wanted=$(cat "${lists[@]}" | grep -v '^#' | sed '/^$/d')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_brivo() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVO_WERROR=ON "$@"
  cmake --build "$BUILD_DIR" -j "$JOBS"
}
