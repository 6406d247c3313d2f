#!/usr/bin/env bash
# Makes the Debian package: installs what the build needs, builds Brivo for
# release in build-package/ with the flags Debian builds its own packages
# with, and runs cpack -G DEB there. The package is copied to the
# repository's top folder as brivo_<version>_<arch>.deb.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
BUILD_DIR="$ROOT/build-package"
# All of Debian's hardening; CMake reads no CPPFLAGS, so they join CXXFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
build_brivo -DCMAKE_BUILD_TYPE=Release -DBRIVO_TESTS=OFF -DBRIVO_BENCH=OFF
rm -rf "$BUILD_DIR/package"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package"
cp "$BUILD_DIR"/package/brivo_*.deb "$ROOT/"
echo "Made $(cd "$BUILD_DIR/package" && ls brivo_*.deb); install it with: sudo apt install ./$(cd "$BUILD_DIR/package" && ls brivo_*.deb)"
