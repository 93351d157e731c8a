#!/usr/bin/env bash
# The same load on both stores, side by side in one run, with wrk on loopback: challenge starts
# ("game2015.php"), results ("gameScoreUpdate.php"), seen marks, countries, uploads and coin
# collections, the game list ("gameSelect2015.php", a player with 100 games) and type-2
# leaderboard pages, alone and while starts run, each next to /healthz of the same process (the
# floor the HTTP layer sets). One server runs on a SQLite file, one on a PostgreSQL cluster made
# for the run in WORK_FOLDER/pg; both hold the same seeded population.
#
#   bench/server/compare_stores.sh BRINDLE_SERVER [PLAYERS] [WORK_FOLDER]
#
# The seeded databases are kept in WORK_FOLDER and reused by later runs. The servers run with
# their default durability (every answered write flushed to disk; the cluster keeps PostgreSQL's
# synchronous_commit = on). With BENCH_RELAXED=1 a second server per store runs with
# --durability relaxed. With BENCH_BASELINE=OLDER_SERVER, an older build is measured beside it
# on the same databases, each request on each server right after the others ("before": SQLite
# with synchronous = NORMAL, PostgreSQL with synchronous_commit = off, as that build ran).
#
# With BENCH_CEILING=bench_store_ceiling (the cmake target sets it), each server's start and result
# are also measured straight on the store (the same calls at the same concurrency, no HTTP), at
# the server's durability: the store's own ceiling for the endpoint.
#
# Each figure counts its refusals (answers "e1" to "e6" or not 200) and repeats (results sent
# again once a thread's share of the started games ran out; more starts are made after the
# measured ones so that this stays rare).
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
seeded_sqlite "$server" "$db" "$players"

pg="$work/pg-$players"
if [ -f "$pg/ready" ]; then
  "$cluster" resume "$pg"
else
  "$cluster" start "$pg"
  cat >>"$pg/data/postgresql.conf" <<CONF
fsync = on
full_page_writes = on
shared_buffers = 512MB
max_connections = 300
CONF
  "$cluster" stop "$pg" && "$cluster" resume "$pg"
  echo "seeding $players players into the PostgreSQL cluster in $pg ..."
  BRINDLE_POSTGRES_URL=$("$cluster" url "$pg") "$server" seed --players "$players" --seed 1 >/dev/null
  touch "$pg/ready"
fi

pids=()
trap 'stop_started "$cluster" "$pg"' EXIT

declare -A port
start_server() { # name binary, then options; sets port[name]
  local name=$1 binary=$2
  shift 2
  local log="$work/server-$name.log"
  : >"$log"
  "$binary" "$@" --port 0 --result-deadline 86400 >/dev/null 2>"$log" &
  pids+=($!)
  port[$name]=$(listening_port "$log" "$name") || exit 1
}
# Each variant is a server: its name is the store, a dot and the build/durability.
variants=()
pg_url=$("$cluster" url "$pg")
add_variant() { # version binary durability-options...
  local version=$1 binary=$2
  shift 2
  start_server "sqlite.$version" "$binary" --db "$db" "$@"
  # The address comes from the environment, as an operator keeps the password out of `ps`.
  local url=$pg_url
  if [ "$version" = before ]; then url="$pg_url&options=-csynchronous_commit%3Doff"; fi
  BRINDLE_POSTGRES_URL=$url start_server "postgres.$version" "$binary" "$@"
  variants+=("$version")
}
if [ -n "${BENCH_BASELINE:-}" ]; then add_variant before "$(realpath "$BENCH_BASELINE")"; fi
add_variant after "$server"
if [ "${BENCH_RELAXED:-0}" = 1 ]; then add_variant relaxed "$server" --durability relaxed; fi

# Two players with 100 decided games between them, and the players whose starts and results are
# measured, with their sessions (made once per store, logged in to again on later runs).
sessions=${BENCH_SESSIONS:-5000}
for store in sqlite postgres; do
  base="http://127.0.0.1:${port[$store.after]}/BrindleSolitaire/php"
  play_hundred_games "$base"
  echo "$sessions players with sessions on $store ..."
  make_sessions "$base" "$sessions" "$work/sessions-$store.txt"
done
middle=$(printf '71001%012d' $((players / 2)))

# The games table as autovacuum keeps it during a run: the dead rows of earlier runs gone, and
# vacuumed again after every 20,000 changed or added rows instead of a fifth of the table.
psql=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)/psql
"$psql" -q "$pg_url" -c "ALTER TABLE games SET (autovacuum_vacuum_scale_factor = 0,
  autovacuum_vacuum_threshold = 20000, autovacuum_vacuum_insert_scale_factor = 0,
  autovacuum_vacuum_insert_threshold = 20000, autovacuum_analyze_scale_factor = 0,
  autovacuum_analyze_threshold = 20000)"
# Autovacuum looks at a table once a minute, less often than a figure takes: each PostgreSQL write
# figure and the reads after them start from the vacuumed table it would find.
settle() { # server name
  case $1 in postgres.*) "$psql" -q "$pg_url" -c "VACUUM (ANALYZE) games" ;; esac
}

declare -A figures
measure() { # key server path script args...; with WRK_QUIET set, only runs the load
  local key=$1 name=$2 path=$3 script=$4
  shift 4
  local out
  out=$(wrk -t"$connections" -c"$connections" -d"${duration}s" --latency -s "$here/$script" \
    "http://127.0.0.1:${port[$name]}$path" -- "$@")
  local rps p50 p99 refused repeats
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  refused=$(awk '$1 == "refusals" {print $2}' <<<"$out")
  repeats=$(awk '$1 == "refusals" {print $6}' <<<"$out")
  figures[$key/$name]="$rps $p50 $p99 $refused $repeats"
}

# Each figure of one server is taken right after the same figure of the others.
php=/BrindleSolitaire/php
names=()
for store in sqlite postgres; do for version in "${variants[@]}"; do names+=("$store.$version"); done; done
all() { for name in "${names[@]}"; do measure "$1" "$name" "${@:2}"; done; }
echo "measuring ..."
all healthz /healthz post.lua ""
rm -f "$work"/starts-*.txt
for name in "${names[@]}"; do
  store=${name%%.*}
  settle "$name"
  measure start "$name" $php/game2015.php start.lua "$work/sessions-$store.txt" "$work/starts-$name"
  # More games to report on, so that the result run has no repeats (not measured).
  measure extra "$name" $php/game2015.php start.lua "$work/sessions-$store.txt" "$work/starts-$name-more"
  cat "$work/starts-$name"-*.txt >"$work/results-$name.txt"
done
for name in "${names[@]}"; do
  settle "$name"
  measure result "$name" $php/gameScoreUpdate.php result.lua "$work/results-$name.txt" "$connections"
done
# The other writes that act for a player: the seen marks of the games just reported on, then
# countries, uploads and coin collections by players drawn at random.
for name in "${names[@]}"; do
  measure seen "$name" $php/gameSawUpdate.php result.lua "$work/results-$name.txt" "$connections" seen
done
for kind in country upload coins; do
  case $kind in
    country) path=$php/updatePlayerCountry.php ;;
    upload) path=$php/leaderboardSelect.php ;;
    coins) path=$php/coinsUpdate.php ;;
  esac
  for name in "${names[@]}"; do
    measure "$kind" "$name" "$path" acting.lua "$work/sessions-${name%%.*}.txt" "$kind"
  done
done
write_keys="start result seen country upload coins"
durability_of() { case $1 in *.after) echo full ;; *) echo relaxed ;; esac; }
if [ -n "${BENCH_CEILING:-}" ]; then
  for name in "${names[@]}"; do
    settle "$name"
    case $name in sqlite.*) store_option=(--db "$db") ;; *) store_option=(--postgres "$pg_url") ;; esac
    out=$("$BENCH_CEILING" "${store_option[@]}" "$work/sessions-${name%%.*}.txt" "$duration" \
      "$connections" "$(durability_of "$name")" 2>/dev/null)
    for key in $write_keys; do
      figures[$key-ceiling/$name]=$(awk -v k=$key '$1 == k {print $2, $5}' <<<"$out")
    done
  done
fi
settle postgres.after
# The writes leave the machine busier than at the start (autovacuum, the disk): the reads' floor is
# /healthz measured again right before them.
all healthz-reads /healthz post.lua ""
all select $php/gameSelect2015.php post.lua "player=$bench_host"
all scores $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=2&playerName=x&world=1"
all ratings $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
all country-page $php/leaderboardSelect.php post.lua "player=$middle&type=2&leaderboardID=2&playerName=x&world=0"
# Reads while writes keep committing: type-2 pages on half the connections while challenge starts
# (which move nobody on a board) run on the other half of the same server.
half=$((connections / 2))
while_starting() { # key server body
  local connections=$half writer
  wrk -t$half -c$half -d"$((duration + 1))s" -s "$here/start.lua" \
    "http://127.0.0.1:${port[$2]}$php/game2015.php" -- "$work/sessions-${2%%.*}.txt" \
    "$work/busy-$2" >/dev/null &
  writer=$!
  sleep 0.5
  measure "$1" "$2" $php/leaderboardSelect.php post.lua "$3"
  wait $writer
}
for name in "${names[@]}"; do
  while_starting scores-busy "$name" "player=$middle&type=2&leaderboardID=2&playerName=x&world=1"
done
for name in "${names[@]}"; do
  while_starting ratings-busy "$name" "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
done

cell() { # key server: "req/s (share of healthz) | p50 | p99 | refusals, repeats"
  read -r rps p50 p99 refused repeats <<<"${figures[$1/$2]}"
  local floor_key=healthz
  case $1 in select | scores | ratings | country-page | *-busy) floor_key=healthz-reads ;; esac
  read -r floor _ <<<"${figures[$floor_key/$2]}"
  local share
  share=$(awk -v a="$rps" -v b="$floor" 'BEGIN { printf "%.0f%%", 100 * a / b }')
  printf '%9s %5s | %8s | %8s | %s, %s' "$rps" "$share" "$p50" "$p99" "$refused" "$repeats"
}
echo
echo "players: $players, wrk: $connections threads, $connections connections, ${duration}s each," \
  "$(nproc) processors; req/s with its share of /healthz; refusals, repeats"
line="| request | store"
rule="|---|---"
for version in "${variants[@]}"; do
  line+=" | $version req/s | p50 | p99 | refused, repeats"
  rule+="|---:|---:|---:|---:"
done
echo "$line |"
echo "$rule|"
for key in healthz $write_keys healthz-reads select scores ratings country-page scores-busy \
  ratings-busy; do
  case $key in
    healthz) label="/healthz (HTTP floor)" ;;
    healthz-reads) label="/healthz, right before the reads (their floor)" ;;
    start) label="game2015.php (start)" ;;
    result) label="gameScoreUpdate.php" ;;
    seen) label="gameSawUpdate.php (seen mark)" ;;
    country) label="updatePlayerCountry.php" ;;
    upload) label="leaderboardSelect.php, 1 point uploaded, top" ;;
    coins) label="coinsUpdate.php (none on offer)" ;;
    select) label="gameSelect2015.php (100 games)" ;;
    scores) label="leaderboard type 2, scores, world" ;;
    ratings) label="leaderboard type 2, ratings, world" ;;
    country-page) label="leaderboard type 2, scores, country" ;;
    scores-busy) label="type 2, scores, world, while starts run (half the connections each)" ;;
    ratings-busy) label="type 2, ratings, world, while starts run (half the connections each)" ;;
  esac
  for store in sqlite postgres; do
    line="| $label | $store"
    for version in "${variants[@]}"; do line+=" | $(cell $key "$store.$version")"; done
    echo "$line |"
  done
  if [ -n "${BENCH_CEILING:-}" ] && [[ " $write_keys " == *" $key "* ]]; then
    for store in sqlite postgres; do
      line="| $key, the store's own ceiling; the endpoint's share of it | $store"
      for version in "${variants[@]}"; do
        read -r ops refused <<<"${figures[$key-ceiling/$store.$version]}"
        read -r rps _ <<<"${figures[$key/$store.$version]}"
        line+=" | $ops $(awk -v a="$rps" -v b="$ops" 'BEGIN { printf "%.0f%%", 100 * a / b }') | | | $refused, 0"
      done
      echo "$line |"
    done
  fi
done
