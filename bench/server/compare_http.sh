#!/usr/bin/env bash
# Two builds of brindle-server side by side in one run, with wrk on loopback: /healthz, a type-2
# leaderboard page, challenge starts and results, each measured on one build right after the
# other, then each build's slow-client figures (slow_clients.py: connections held, threads,
# memory, /healthz meanwhile). Each build runs on its own copy of one seeded SQLite file.
#
#   bench/server/compare_http.sh OLD_SERVER NEW_SERVER [PLAYERS] [WORK_FOLDER]
set -euo pipefail
old=$(realpath "${1:?usage: compare_http.sh OLD_SERVER NEW_SERVER [PLAYERS] [WORK_FOLDER]}")
new=$(realpath "${2:?usage: compare_http.sh OLD_SERVER NEW_SERVER [PLAYERS] [WORK_FOLDER]}")
players=${3:-100000}
work=$(realpath -m "${4:-$(mktemp -d)}")
duration=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-16}
sessions=${BENCH_SESSIONS:-2000}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/players.sh"
mkdir -p "$work"

db="$work/bench-$players.db"
seeded_sqlite "$new" "$db" "$players"

declare -A port pid
cleanup() {
  for p in "${pid[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
start_server() { # name binary [options]
  local name=$1 binary=$2 log="$work/server-$1.log"
  shift 2
  rm -f "$work/$name.db"*
  cp "$db" "$work/$name.db"
  : >"$log"
  "$binary" --db "$work/$name.db" --port 0 --result-deadline 86400 "$@" >/dev/null 2>"$log" &
  pid[$name]=$!
  port[$name]=$(listening_port "$log" "$name") || exit 1
}
start_server old "$old"
start_server new "$new"

for name in old new; do
  echo "$sessions players with sessions on $name ..."
  make_sessions "http://127.0.0.1:${port[$name]}/BrindleSolitaire/php" "$sessions" \
    "$work/sessions-$name.txt"
done
middle=$(printf '71001%012d' $((players / 2)))

declare -A figures
measure() { # key name path script args...
  local key=$1 name=$2 path=$3 script=$4
  shift 4
  local out
  out=$(wrk -t"$connections" -c"$connections" -d"${duration}s" --latency -s "$here/$script" \
    "http://127.0.0.1:${port[$name]}$path" -- "$@")
  local rps p50 p99 bad=""
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  if grep -q 'Non-2xx' <<<"$out"; then bad=" (some answers not 200)"; fi
  figures[$key/$name]="$rps $p50 $p99$bad"
}
php=/BrindleSolitaire/php
both() { for name in old new; do measure "$1" "$name" "${@:2}"; done; }
echo "measuring ..."
both healthz /healthz post.lua ""
both ratings $php/leaderboardSelect.php post.lua \
  "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
rm -f "$work"/starts-*.txt
for name in old new; do
  measure start "$name" $php/game2015.php start.lua "$work/sessions-$name.txt" "$work/starts-$name"
  cat "$work/starts-$name"-*.txt >"$work/results-$name.txt"
done
for name in old new; do
  measure result "$name" $php/gameScoreUpdate.php result.lua "$work/results-$name.txt" "$connections"
done

cell() { # key name
  read -r rps p50 p99 rest <<<"${figures[$1/$2]}"
  printf '%9s | %8s | %8s%s' "$rps" "$p50" "$p99" "${rest:+ $rest}"
}
echo
echo "players: $players, wrk: $connections threads, $connections connections, ${duration}s each," \
  "$(nproc) processors"
echo "| request | old req/s | p50 | p99 | new req/s | p50 | p99 |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for key in healthz ratings start result; do
  case $key in
    healthz) label="/healthz" ;;
    ratings) label="leaderboard type 2, ratings, world" ;;
    start) label="game2015.php (start)" ;;
    result) label="gameScoreUpdate.php" ;;
  esac
  echo "| $label | $(cell $key old) | $(cell $key new) |"
done

echo
echo "slow clients (one address, a byte every 1.5 s):"
for name in old new; do
  echo "$name: $("$here/slow_clients.py" "${port[$name]}" "${pid[$name]}")"
done
# The new build holds every one of them when the limit per address allows it.
kill "${pid[new]}"
wait "${pid[new]}" 2>/dev/null || true
start_server roomy "$new" --connections-per-address 5000
echo "new, --connections-per-address 5000: $("$here/slow_clients.py" "${port[roomy]}" "${pid[roomy]}")"
