# Sourced by the server benchmarks: a seeded database, a started server's port, and players made
# through the protocol with their session tokens, as the game gets them (account creation answers
# one; later runs on the same database log in).
# Every request that acts for a player carries the player's token, as the game sends it.

bench_pwd=0123456789abcdef0123456789abcdef

# seeded_sqlite SERVER DB PLAYERS: DB holds PLAYERS made-up players, seeded once and kept for later
# runs.
seeded_sqlite() {
  local server=$1 db=$2 players=$3
  [ -f "$db.ready" ] && return
  rm -f "$db" "$db-wal" "$db-shm"
  echo "seeding $players players into $db ..."
  "$server" seed --db "$db" --players "$players" --seed 1 >/dev/null
  touch "$db.ready"
}

# listening_port LOG NAME: the port of the server (named NAME in a failure) that logs to LOG, once
# it says it listens; a server that has not said so in 20 s has its log shown and fails.
listening_port() {
  local log=$1 name=$2 port
  for _ in $(seq 1 400); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
    if [ -n "$port" ]; then
      echo "$port"
      return
    fi
    sleep 0.05
  done
  echo "the $name server did not start:" >&2
  cat "$log" >&2
  return 1
}

# stop_started CLUSTER_SCRIPT CLUSTER_FOLDER: the benchmark's EXIT trap: stops the servers whose
# process ids it put in `pids`, then its PostgreSQL cluster.
stop_started() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "$1" stop "$2" || true
}

# session_of BASE ID NAME: prints a session token of the player, making the account when missing.
session_of() {
  local base=$1 id=$2 name=$3 headers
  headers=$(curl -s -D - -o /dev/null \
    --data "id=$id&player1=$name&country=44&fbID=NULL&pwd=$bench_pwd" "$base/createUser.php")
  if ! grep -qi '^x-session-token:' <<<"$headers"; then
    headers=$(curl -s -D - -o /dev/null --data "player1=$name&pwd=$bench_pwd" "$base/loginUser.php")
  fi
  tr -d '\r' <<<"$headers" | awk 'tolower($1) == "x-session-token:" { print $2 }'
}

# acting_post BASE ENDPOINT TOKEN BODY
acting_post() {
  curl -s -H "Authorization: Bearer $3" --data "$4" "$1/$2"
}

# make_sessions BASE COUNT FILE: COUNT players of the benchmark, one "player token" line each in
# FILE, made 16 at once (each creation or login hashes a password, which is meant to be slow).
make_sessions() {
  local base=$1 count=$2 file=$3
  export -f session_of
  export bench_pwd
  seq 0 $((count - 1)) | xargs -P 16 -I{} bash -c \
    'id=$(printf "92%012d" {}); echo "$id $(session_of "$0" "$id" "bench+player+{}")"' "$base" >"$file"
  if grep -qv '^[0-9]* [0-9a-f]\{64\}$' "$file"; then
    echo "some players of the benchmark got no session:" >&2
    grep -v '^[0-9]* [0-9a-f]\{64\}$' "$file" | head -3 >&2
    exit 1
  fi
}

bench_deck='%5B1%2C2%2C3%2C4%2C5%2C6%2C7%2C8%2C9%2C10%2C11%2C12%2C13%2C14%2C15%2C16%2C17%2C18%2C19%2C20%2C21%2C22%2C23%2C24%2C25%2C26%2C27%2C28%2C29%2C30%2C31%2C32%2C33%2C34%2C35%2C36%2C37%2C38%2C39%2C40%2C41%2C42%2C43%2C44%2C45%2C46%2C47%2C48%2C49%2C50%2C51%2C52%5D'
bench_host=91000000000001
bench_joiner=91000000000002

# play_hundred_games BASE: two players with 100 decided games between them, made through the
# protocol once per database (the host's game list is what "gameSelect2015.php" is measured on).
play_hundred_games() {
  local base=$1 host joiner game
  host=$(session_of "$base" $bench_host bench+host)
  joiner=$(session_of "$base" $bench_joiner bench+joiner)
  [ "$(curl -s --data "player=$bench_host" "$base/gameSelect2015.php")" = "[]" ] || return 0
  echo "playing 100 games between two players ..."
  for _ in $(seq 1 100); do
    game=$(acting_post "$base" game2015.php "$host" "player=$bench_host&playerName=h&deck=$bench_deck&oppNot=" |
      sed 's/^\[1,\([0-9]*\)\].*$/\1/')
    acting_post "$base" game2015.php "$joiner" "player=$bench_joiner&playerName=j&deck=$bench_deck&oppNot=" >/dev/null
    acting_post "$base" gameScoreUpdate.php "$host" "id=$game&score=1420&hands=42&playerID=$bench_host" >/dev/null
    acting_post "$base" gameScoreUpdate.php "$joiner" "id=$game&score=595&hands=0&playerID=$bench_joiner" >/dev/null
  done
}
