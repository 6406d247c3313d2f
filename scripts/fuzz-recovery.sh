#!/usr/bin/env bash
# Builds the recovery file reader's fuzz target with clang through CMake and
# runs it for a bounded time.
#   scripts/fuzz-recovery.sh [build-dir] [seconds]
# build-dir defaults to build-fuzz-pictures/ in the repository (the build the
# decoders' target uses), seconds to 30. The seeds are copied, so the
# committed corpus never changes. Exits non-zero when the fuzzer finds a
# crash (the reproducer is left in build-dir).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz-pictures}"
seconds="${2:-30}"
cxx="${CXX_FUZZ:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz-recovery: $cxx not found (install Debian's clang)" >&2
  exit 2
fi

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVO_FUZZ=ON -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF -DBRIVO_WERROR=OFF
cmake --build "$out" -j "${JOBS:-4}" --target recovery_read_fuzz
out="$(cd "$out" && pwd)"

corpus="$out/recovery-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/tests/fuzz/recovery-seeds/* "$corpus/"

cd "$out"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$out/bin/recovery_read_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$out/recovery-" "$corpus"
