#!/usr/bin/env bash
# Load figures of brindle-server on loopback, measured with wrk: the player's game list
# ("gameSelect2015.php", a player with 100 games) and a leaderboard page around a player in the
# middle of the board (type 2), with the given population, next to /healthz of the same process.
#
#   bench/server/run.sh BRINDLE_SERVER [PLAYERS] [WORK_FOLDER]
#
# The seeded database is kept in WORK_FOLDER and reused by later runs.
set -euo pipefail
server=$(realpath "${1:?usage: run.sh BRINDLE_SERVER [PLAYERS] [WORK_FOLDER]}")
players=${2:-1000000}
work=${3:-$(mktemp -d)}
duration=${BENCH_SECONDS:-15}
connections=${BENCH_CONNECTIONS:-16}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/players.sh"
mkdir -p "$work"
db="$work/bench-$players.db"

seeded_sqlite "$server" "$db" "$players"

log="$work/server.log"
: >"$log"
"$server" --db "$db" --port 0 --result-deadline 86400 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
port=$(listening_port "$log" benchmark)
base="http://127.0.0.1:$port/BrindleSolitaire/php"

play_hundred_games "$base"
middle=$(printf '71001%012d' $((players / 2)))

measure() { # name path body
  local out
  out=$(wrk -t2 -c"$connections" -d"${duration}s" --latency -s "$here/post.lua" \
    "http://127.0.0.1:$port$2" -- "$3")
  local rps p50 p99
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  printf '| %-44s | %10s | %8s | %8s |\n' "$1" "$rps" "$p50" "$p99"
  if grep -q 'Non-2xx' <<<"$out"; then echo "  (some answers were not 200)"; fi
}

echo
echo "players: $players, wrk: 2 threads, $connections connections, ${duration}s each, $(nproc) processors"
echo "| request                                      |      req/s |      p50 |      p99 |"
echo "|----------------------------------------------|-----------:|---------:|---------:|"
measure "/healthz (HTTP floor)" /healthz ""
measure "gameSelect2015.php (100 games)" /BrindleSolitaire/php/gameSelect2015.php "player=$bench_host"
measure "leaderboardSelect.php type 2, ratings, world" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
measure "leaderboardSelect.php type 2, scores, world" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=2&playerName=x&world=1"
measure "leaderboardSelect.php type 2, scores, country" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=2&playerName=x&world=0"
