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
mkdir -p "$work"
db="$work/bench-$players.db"

if [ ! -f "$db.ready" ]; then
  rm -f "$db" "$db-wal" "$db-shm"
  echo "seeding $players players into $db ..."
  "$server" seed --db "$db" --players "$players" --seed 1
  touch "$db.ready"
fi

log="$work/server.log"
: >"$log"
"$server" --db "$db" --port 0 --result-deadline 86400 2>"$log" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "the server did not start:"; cat "$log"; exit 1; }
base="http://127.0.0.1:$port/BrindleSolitaire/php"
post() { curl -s --data "$2" "$base/$1"; }

# Two players with 100 decided games between them, made through the protocol (once per database).
host=91000000000001
joiner=91000000000002
deck='%5B1%2C2%2C3%2C4%2C5%2C6%2C7%2C8%2C9%2C10%2C11%2C12%2C13%2C14%2C15%2C16%2C17%2C18%2C19%2C20%2C21%2C22%2C23%2C24%2C25%2C26%2C27%2C28%2C29%2C30%2C31%2C32%2C33%2C34%2C35%2C36%2C37%2C38%2C39%2C40%2C41%2C42%2C43%2C44%2C45%2C46%2C47%2C48%2C49%2C50%2C51%2C52%5D'
if [ "$(post createUser.php "id=$host&player1=bench+host&country=44&fbID=NULL&pwd=0123456789abcdef0123456789abcdef")" = OK ]; then
  post createUser.php "id=$joiner&player1=bench+joiner&country=44&fbID=NULL&pwd=0123456789abcdef0123456789abcdef" >/dev/null
  echo "playing 100 games between two players ..."
  for _ in $(seq 1 100); do
    game=$(post game2015.php "player=$host&playerName=h&deck=$deck&oppNot=" | sed 's/^\[1,\([0-9]*\)\]$/\1/')
    post game2015.php "player=$joiner&playerName=j&deck=$deck&oppNot=" >/dev/null
    post gameScoreUpdate.php "id=$game&score=1420&hands=42&playerID=$host" >/dev/null
    post gameScoreUpdate.php "id=$game&score=595&hands=0&playerID=$joiner" >/dev/null
  done
fi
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
measure "gameSelect2015.php (100 games)" /BrindleSolitaire/php/gameSelect2015.php "player=$host"
measure "leaderboardSelect.php type 2, ratings, world" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=1&playerName=x&world=1"
measure "leaderboardSelect.php type 2, scores, world" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=2&playerName=x&world=1"
measure "leaderboardSelect.php type 2, scores, country" /BrindleSolitaire/php/leaderboardSelect.php \
  "player=$middle&type=2&leaderboardID=2&playerName=x&world=0"
