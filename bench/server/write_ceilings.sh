#!/usr/bin/env bash
# Each write that acts for a player (start, result, seen mark, country, upload, coin collection),
# its endpoint next to the store's own ceiling for it, in alternation: per round and store the
# endpoints' figures (wrk on loopback) and right after them the ceilings (bench_store_ceiling: the
# same calls straight on the store at the same concurrency, at full durability), so that the two of
# a pair see the shared machine in about the same state; the medians of the rounds at the end.
# Each round also takes the HTTP layer alone at the same concurrency (a path it refuses itself,
# 404, touching no store; /healthz probes the store): a request waits for the HTTP layer and then
# for the store, one after the other, so 1 / (1 / ceiling + 1 / http) is about the most an
# endpoint can answer ("through HTTP"); a write near 100 % of that spends little beyond the
# store's work and the HTTP layer's.
# Runs on the databases, the cluster and the players with sessions that compare_stores.sh leaves in
# WORK_FOLDER (run it there once first).
#
#   bench/server/write_ceilings.sh BRINDLE_SERVER BENCH_STORE_CEILING [PLAYERS] [WORK_FOLDER]
#
# BENCH_ROUNDS (default 3), BENCH_SECONDS (each figure, default 5), BENCH_CONNECTIONS (16).
set -euo pipefail
usage="usage: write_ceilings.sh BRINDLE_SERVER BENCH_STORE_CEILING [PLAYERS] [WORK_FOLDER]"
server=$(realpath "${1:?$usage}")
ceiling=$(realpath "${2:?$usage}")
players=${3:-1000000}
work=$(realpath -m "${4:?$usage}")
duration=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
connections=${BENCH_CONNECTIONS:-16}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/players.sh"
cluster=$here/../../tests/server/postgres/cluster.sh
db="$work/bench-$players.db"
pg="$work/pg-$players"
for ready in "$db.ready" "$pg/ready" "$work/sessions-sqlite.txt" "$work/sessions-postgres.txt"; do
  [ -e "$ready" ] || { echo "no $ready: run compare_stores.sh on $work first" >&2; exit 1; }
done

"$cluster" resume "$pg"
pids=()
trap 'stop_started "$cluster" "$pg"' EXIT
pg_url=$("$cluster" url "$pg")
declare -A port store_option
start_server() { # store, then options
  local store=$1 log="$work/write-ceilings-$1.log"
  shift
  : >"$log"
  "$server" "$@" --port 0 --result-deadline 86400 >/dev/null 2>"$log" &
  pids+=($!)
  port[$store]=$(listening_port "$log" "$store") || exit 1
}
start_server sqlite --db "$db"
BRINDLE_POSTGRES_URL=$pg_url start_server postgres
store_option[sqlite]="--db $db"
store_option[postgres]="--postgres $pg_url"
psql=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql
settle() { # store: the games table as autovacuum keeps it (see compare_stores.sh)
  if [ "$1" = postgres ]; then "$psql" -q "$pg_url" -c "VACUUM (ANALYZE) games"; fi
}

php=/BrindleSolitaire/php
rate() { # store path script args...: "req/s refusals"
  local store=$1 path=$2 script=$3
  shift 3
  wrk -t"$connections" -c"$connections" -d"${duration}s" -s "$here/$script" \
    "http://127.0.0.1:${port[$store]}$path" -- "$@" |
    awk '/Requests\/sec/ {rps = $2} $1 == "refusals" {refused = $2} END {print rps, refused}'
}

keys="start result seen country upload coins"
declare -A ratios bound_ratios
echo "players: $players, $connections connections, ${duration}s a figure, $(nproc) processors"
echo "| round | store | write | endpoint req/s (refused) | ceiling ops/s (refused) | share | through HTTP (HTTP alone) | share of it |"
echo "|---|---|---|---:|---:|---:|---:|---:|"
for round in $(seq 1 "$rounds"); do
  for store in sqlite postgres; do
    sessions=$work/sessions-$store.txt
    declare -A endpoint=()
    settle "$store"
    read -r http _ <<<"$(rate "$store" /no-such-path post.lua "")"
    rm -f "$work"/alternate-starts-*.txt
    endpoint[start]=$(rate "$store" $php/game2015.php start.lua "$sessions" "$work/alternate-starts")
    # More games to report on, so that no result is a repeat (not measured).
    rate "$store" $php/game2015.php start.lua "$sessions" "$work/alternate-starts-more" >/dev/null
    cat "$work"/alternate-starts-*.txt >"$work/alternate-results.txt"
    endpoint[result]=$(rate "$store" $php/gameScoreUpdate.php result.lua \
      "$work/alternate-results.txt" "$connections")
    endpoint[seen]=$(rate "$store" $php/gameSawUpdate.php result.lua \
      "$work/alternate-results.txt" "$connections" seen)
    endpoint[country]=$(rate "$store" $php/updatePlayerCountry.php acting.lua "$sessions" country)
    endpoint[upload]=$(rate "$store" $php/leaderboardSelect.php acting.lua "$sessions" upload)
    endpoint[coins]=$(rate "$store" $php/coinsUpdate.php acting.lua "$sessions" coins)
    settle "$store"
    # shellcheck disable=SC2086 # the option and its value are two words
    out=$("$ceiling" ${store_option[$store]} "$sessions" "$duration" "$connections" full 2>/dev/null)
    for key in $keys; do
      read -r rps refused <<<"${endpoint[$key]}"
      read -r ops ops_refused <<<"$(awk -v k="$key" '$1 == k {print $2, $5}' <<<"$out")"
      share=$(awk -v a="$rps" -v b="$ops" 'BEGIN { printf "%.0f", 100 * a / b }')
      bound=$(awk -v b="$ops" -v h="$http" 'BEGIN { printf "%.0f", 1 / (1 / b + 1 / h) }')
      bound_share=$(awk -v a="$rps" -v b="$bound" 'BEGIN { printf "%.0f", 100 * a / b }')
      ratios[$store/$key]+="$share "
      bound_ratios[$store/$key]+="$bound_share "
      echo "| $round | $store | $key | $rps ($refused) | $ops ($ops_refused) | $share% | $bound ($http) | $bound_share% |"
    done
  done
done
echo
median() { # numbers separated by spaces
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
echo "| store | write | share of the ceiling, median of $rounds (each round) | share of it through HTTP (each round) |"
echo "|---|---|---:|---:|"
for store in sqlite postgres; do
  for key in $keys; do
    echo "| $store | $key | $(median "${ratios[$store/$key]}")% (${ratios[$store/$key]% }) |" \
      "$(median "${bound_ratios[$store/$key]}")% (${bound_ratios[$store/$key]% }) |"
  done
done
