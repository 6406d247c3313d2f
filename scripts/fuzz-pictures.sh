#!/usr/bin/env bash
# Builds the picture decoders' fuzz target (PNG, JPEG, GIF, WebP, TIFF) with
# clang through CMake, and runs it for a bounded time.
#   scripts/fuzz-pictures.sh [build-dir] [seconds]
# build-dir defaults to build-fuzz-pictures/ in the repository, seconds to
# 60. The seeds are copied, so the committed corpus never changes. Exits
# non-zero when the fuzzer finds a crash (the reproducer is left in
# build-dir).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz-pictures}"
seconds="${2:-60}"
cxx="${CXX_FUZZ:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz-pictures: $cxx not found (install Debian's clang)" >&2
  exit 2
fi

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVO_FUZZ=ON -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF -DBRIVO_WERROR=OFF
cmake --build "$out" -j "${JOBS:-4}" --target picture_decode_fuzz
out="$(cd "$out" && pwd)"

corpus="$out/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/tests/fuzz/picture-seeds/* "$corpus/"

cd "$out"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$out/bin/picture_decode_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$out/" "$corpus"
