#!/usr/bin/env bash
# Installs what is missing, builds Brivo with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages "$ROOT/scripts/packages.txt" "$ROOT/scripts/packages-test.txt"
build_brivo -DBRIVO_TESTS=ON -DBRIVO_BENCH=ON
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
