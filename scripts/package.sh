#!/usr/bin/env bash
# Installs what is missing and builds the two Debian packages into build/package:
# brindle-freecell (the game) and brindle-server (the game server and its systemd units).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
packaging/build-packages.sh build/package
ls build/package/*.deb
