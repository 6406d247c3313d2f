#!/usr/bin/env bash
# Builds a fuzz target of the program's own layers with clang through CMake,
# and runs it for a bounded time: the picture decoders' (PNG, JPEG, GIF,
# WebP, TIFF) or the recovery file reader's.
#   scripts/fuzz-pictures.sh [build-dir] [seconds] [picture_decode_fuzz|recovery_read_fuzz]
# build-dir defaults to build-fuzz-pictures/ in the repository, seconds to
# 60, the target to the decoders'. The seeds are copied, so the committed
# corpus never changes. Exits non-zero when the fuzzer finds a crash (the
# reproducer is left in build-dir).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz-pictures}"
seconds="${2:-60}"
target="${3:-picture_decode_fuzz}"
cxx="${CXX_FUZZ:-clang++}"

case "$target" in
  picture_decode_fuzz) seeds=picture-seeds corpus_name=corpus ;;
  recovery_read_fuzz) seeds=recovery-seeds corpus_name=recovery-corpus ;;
  *)
    echo "fuzz-pictures: no fuzz target $target" >&2
    exit 2
    ;;
esac

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz-pictures: $cxx not found (install Debian's clang)" >&2
  exit 2
fi

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIVO_FUZZ=ON -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF -DBRIVO_WERROR=OFF
cmake --build "$out" -j "${JOBS:-4}" --target "$target"
out="$(cd "$out" && pwd)"

corpus="$out/$corpus_name"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root/tests/fuzz/$seeds"/* "$corpus/"

cd "$out"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  "$out/bin/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$out/${target%_fuzz}-" "$corpus"
