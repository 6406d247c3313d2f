#!/usr/bin/env bash
# Builds the BMP reader's fuzz target and runs it for a bounded time.
#   scripts/fuzz-bmp.sh [build-dir] [seconds]
# build-dir defaults to build-fuzz/ in the repository, seconds to 60. The
# seeds are copied, so the committed corpus never changes. Exits non-zero
# when the fuzzer finds a crash (the reproducer is left in build-dir).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz}"
seconds="${2:-60}"
cxx="${CXX_FUZZ:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz-bmp: $cxx not found (install Debian's clang)" >&2
  exit 2
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
binary="$out/bmp_parse_fuzz"

# Only sources that need no Qt go in, so the target builds without it.
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Wpedantic -I"$root" \
  "$root/tests/fuzz/bmp_parse_fuzz.cpp" \
  "$root/files/BmpFormat.cpp" \
  "$root/files/RleDecoder.cpp" \
  "$root/platform/BitmapInfo.cpp" \
  "$root/platform/AllocationGuard.cpp" \
  "$root/platform/ByteBuffer.cpp" \
  "$root/platform/LargePages.cpp" \
  "$root/platform/UserText.cpp" \
  -o "$binary"

corpus="$out/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/tests/fuzz/seeds/* "$corpus/"

cd "$out"
"$binary" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$out/" "$corpus"
