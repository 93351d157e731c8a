#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game in a window, with a local
# game server on 127.0.0.1:8080 keeping its SQLite file beside the game's data and listing our
# other games from server/promotion.json.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

data="${XDG_DATA_HOME:-$HOME/.local/share}/brindle-freecell"
mkdir -p "$data"
server=""
if [ -x build/release/server/brindle-server ]; then
  if curl -fsS http://127.0.0.1:8080/healthz >/dev/null 2>&1; then
    echo "A game server already answers on 127.0.0.1:8080; the game uses it."
  else
    # The list of our other games, with the game's own pictures standing in for theirs.
    build/release/server/brindle-server --bind 127.0.0.1 --port 8080 --db "$data/server.sqlite" \
      --promo-file server/promotion.json --promo-pictures build/release/resources/images \
      >>"$data/server.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
      curl -fsS http://127.0.0.1:8080/healthz >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
fi
build/release/brindle-freecell "$@"
