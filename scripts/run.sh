#!/usr/bin/env bash
# Installs what is missing, builds Brivo and starts it. Arguments go to Brivo.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build_brivo -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF
exec "$BUILD_DIR/bin/brivo" "$@"
