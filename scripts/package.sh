#!/usr/bin/env bash
# Installs what is missing and builds the two Debian packages into build/package:
# brindle-freecell (the game) and brindle-server (the game server and its systemd units).
# Options are passed to CMake: -DBRINDLE_MAINTAINER=... and the others at the top of
# packaging/CMakeLists.txt say who makes the packages and where they are published.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
packaging/build-packages.sh build/package "$@"
ls build/package/*.deb
