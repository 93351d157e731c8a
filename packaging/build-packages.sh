#!/usr/bin/env bash
# Builds the two Debian packages into BUILD_DIR (brindle-freecell_*.deb, brindle-server_*.deb):
# a release build installed below /usr, with Debian's own compiler and linker flags, packed by
# CPack. CMAKE_OPTIONs set the packages' identity (-DBRINDLE_MAINTAINER=... and the others at the
# top of packaging/CMakeLists.txt); the build folder keeps them for the next run. The packages
# the build needs must be installed (scripts/install-deps.sh).
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [CMAKE_OPTION...]" >&2
  exit 2
fi
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"
shift
# Hardening and optimisation as Debian builds its own packages.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS, where Debian keeps _FORTIFY_SOURCE.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
cmake --build "$build_dir" -j"${BRINDLE_BUILD_JOBS:-$(nproc)}"
cd "$build_dir"
cpack -G DEB
