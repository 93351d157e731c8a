#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/brindle-freecell "$@"
