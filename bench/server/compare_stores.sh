#!/usr/bin/env bash
# The same load on both stores, side by side in one run, with wrk on loopback: challenge starts
# ("game2015.php"), results ("gameScoreUpdate.php"), the game list ("gameSelect2015.php", a player
# with 100 games) and type-2 leaderboard pages, each next to /healthz of the same process (the
# floor the HTTP layer sets). One server runs on a SQLite file, one on a PostgreSQL cluster made
# for the run in WORK_FOLDER/pg; both hold the same seeded population.
#
#   bench/server/compare_stores.sh BRINDLE_SERVER [PLAYERS] [WORK_FOLDER]
#
# The seeded databases are kept in WORK_FOLDER and reused by later runs. The cluster flushes its
# log to disk but does not wait for the flush at each commit (synchronous_commit = off), which is
# what the SQLite file does in its WAL mode with synchronous = NORMAL: a crash of the machine may
# lose the last commits, never the database.
set -euo pipefail
server=$(realpath "${1:?usage: compare_stores.sh BRINDLE_SERVER [PLAYERS] [WORK_FOLDER]}")
players=${2:-1000000}
work=$(realpath -m "${3:-$(mktemp -d)}")
duration=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-16}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/players.sh"
cluster=$here/../../tests/server/postgres/cluster.sh
mkdir -p "$work"

db="$work/bench-$players.db"
if [ ! -f "$db.ready" ]; then
  rm -f "$db" "$db-wal" "$db-shm"
  echo "seeding $players players into $db ..."
  "$server" seed --db "$db" --players "$players" --seed 1 >/dev/null
  touch "$db.ready"
fi

pg="$work/pg-$players"
if [ -f "$pg/ready" ]; then
  "$cluster" resume "$pg"
else
  "$cluster" start "$pg"
  cat >>"$pg/data/postgresql.conf" <<CONF
fsync = on
full_page_writes = on
synchronous_commit = off
shared_buffers = 512MB
max_connections = 200
CONF
  "$cluster" stop "$pg" && "$cluster" resume "$pg"
  echo "seeding $players players into the PostgreSQL cluster in $pg ..."
  BRINDLE_POSTGRES_URL=$("$cluster" url "$pg") "$server" seed --players "$players" --seed 1 >/dev/null
  touch "$pg/ready"
fi

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$cluster" stop "$pg" || true
}
trap cleanup EXIT

declare -A port
start_server() { # name, then store options; sets port[name]
  local name=$1
  shift
  local log="$work/server-$name.log"
  : >"$log"
  "$server" "$@" --port 0 --result-deadline 86400 >/dev/null 2>"$log" &
  pids+=($!)
  for _ in $(seq 1 400); do
    port[$name]=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
    if [ -n "${port[$name]}" ]; then return; fi
    sleep 0.05
  done
  echo "the $name server did not start:" >&2
  cat "$log" >&2
  exit 1
}
start_server sqlite --db "$db"
# The address comes from the environment, as an operator keeps the password out of `ps`.
BRINDLE_POSTGRES_URL=$("$cluster" url "$pg") start_server postgres

# Two players with 100 decided games between them, and the players whose starts and results are
# measured, with their sessions (made once per store, logged in to again on later runs).
sessions=${BENCH_SESSIONS:-5000}
for store in sqlite postgres; do
  base="http://127.0.0.1:${port[$store]}/BrindleSolitaire/php"
  play_hundred_games "$base"
  echo "$sessions players with sessions on $store ..."
  make_sessions "$base" "$sessions" "$work/sessions-$store.txt"
done
middle=$(printf '71001%012d' $((players / 2)))

declare -A figures
measure() { # key store path script args...
  local key=$1 store=$2 path=$3 script=$4
  shift 4
  local out
  out=$(wrk -t"$connections" -c"$connections" -d"${duration}s" --latency -s "$here/$script" \
    "http://127.0.0.1:${port[$store]}$path" -- "$@")
  local rps p50 p99 bad=""
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  if grep -q 'Non-2xx' <<<"$out"; then bad=" (some answers not 200)"; fi
  figures[$key/$store]="$rps $p50 $p99$bad"
}

# Each figure of one store is taken right after the same figure of the other.
php=/BrindleSolitaire/php
both() { for store in sqlite postgres; do measure "$1" "$store" "${@:2}"; done; }
echo "measuring ..."
both healthz /healthz post.lua ""
rm -f "$work"/starts-*.txt
for store in sqlite postgres; do
  measure start "$store" $php/game2015.php start.lua "$work/sessions-$store.txt" "$work/starts-$store"
  cat "$work/starts-$store"-*.txt >"$work/results-$store.txt"
done
for store in sqlite postgres; do
  measure result "$store" $php/gameScoreUpdate.php result.lua "$work/results-$store.txt" "$connections"
done
both select $php/gameSelect2015.php post.lua "player=$bench_host"
both scores $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=2&playerName=x&world=1"
both ratings $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
both country $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=2&playerName=x&world=0"

cell() { # key store: "req/s (share of healthz) | p50 | p99"
  read -r rps p50 p99 rest <<<"${figures[$1/$2]}"
  read -r floor _ <<<"${figures[healthz/$2]}"
  local share
  share=$(awk -v a="$rps" -v b="$floor" 'BEGIN { printf "%.0f%%", 100 * a / b }')
  printf '%9s %5s | %8s | %8s%s' "$rps" "$share" "$p50" "$p99" "${rest:+ $rest}"
}
echo
echo "players: $players, wrk: $connections threads, $connections connections, ${duration}s each," \
  "$(nproc) processors; req/s with its share of /healthz"
echo "| request | SQLite req/s | p50 | p99 | PostgreSQL req/s | p50 | p99 |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for key in healthz start result select scores ratings country; do
  case $key in
    healthz) label="/healthz (HTTP floor)" ;;
    start) label="game2015.php (start)" ;;
    result) label="gameScoreUpdate.php" ;;
    select) label="gameSelect2015.php (100 games)" ;;
    scores) label="leaderboard type 2, scores, world" ;;
    ratings) label="leaderboard type 2, ratings, world" ;;
    country) label="leaderboard type 2, scores, country" ;;
  esac
  echo "| $label | $(cell $key sqlite) | $(cell $key postgres) |"
done
