#!/usr/bin/env bash
# A burst of logins at once against brindle-server on loopback (a fresh SQLite file): how the
# logins are answered and how long they take, how long /healthz of the same process takes while
# they run (probed every 50 ms), and the process's peak memory (VmHWM) by the end.
#
#   bench/server/login_burst.sh BRINDLE_SERVER [LOGINS] [WORK_FOLDER]
set -euo pipefail
server=$(realpath "${1:?usage: login_burst.sh BRINDLE_SERVER [LOGINS] [WORK_FOLDER]}")
logins=${2:-500}
work=$(realpath -m "${3:-$(mktemp -d)}")
. "$(cd "$(dirname "$0")" && pwd)/players.sh"
mkdir -p "$work"
db="$work/burst.db"
rm -f "$db" "$db-wal" "$db-shm"

log="$work/burst-server.log"
"$server" --db "$db" --port 0 2>"$log" &
pid=$!
trap 'kill $prober 2>/dev/null || true; kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
prober=""
port=$(listening_port "$log" burst)
base="http://127.0.0.1:$port"
answer=$(curl -s -d "id=4242&player1=burst&country=NULL&fbID=NULL&pwd=$bench_pwd" \
  "$base/BrindleSolitaire/php/createUser.php")
[ "$answer" = OK ] || { echo "cannot make the account: $answer"; exit 1; }
rss_before=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")

# percentile FILE COLUMN P: the P-th percentile (nearest rank) of a column of seconds, in ms.
percentile() {
  sort -g -k"$2" "$1" | awk -v c="$2" -v p="$3" '{v[NR] = $c} END {
    i = int((p / 100) * NR + 0.999999); if (i < 1) i = 1; printf "%.1f", v[i] * 1000 }'
}

(
  while :; do
    curl -s -o /dev/null -m 30 -w '%{http_code} %{time_total}\n' "$base/healthz"
    sleep 0.05
  done
) >"$work/health.txt" &
prober=$!
sleep 0.5
start=$(date +%s.%N)
seq "$logins" | xargs -P "$logins" -I{} curl -s -o /dev/null -m 60 \
  -w '%{http_code} %{time_total}\n' -d "player1=burst&pwd=$bench_pwd" \
  "$base/BrindleSolitaire/php/loginUser.php" >"$work/logins.txt"
end=$(date +%s.%N)
sleep 0.5
kill $prober
wait $prober 2>/dev/null || true
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")

echo "$logins logins at once, $(nproc) processors"
printf 'logins answered 200: %s, 503 (e6): %s, other: %s, in %.2f s\n' \
  "$(awk '$1 == 200' "$work/logins.txt" | wc -l)" "$(awk '$1 == 503' "$work/logins.txt" | wc -l)" \
  "$(awk '$1 != 200 && $1 != 503' "$work/logins.txt" | wc -l)" "$(awk "BEGIN {print $end - $start}")"
echo "login time ms: p50 $(percentile "$work/logins.txt" 2 50), p99 $(percentile "$work/logins.txt" 2 99), max $(percentile "$work/logins.txt" 2 100)"
echo "/healthz during the burst: $(wc -l <"$work/health.txt") probes, $(awk '$1 != 200' "$work/health.txt" | wc -l) not 200;" \
  "ms p50 $(percentile "$work/health.txt" 2 50), p99 $(percentile "$work/health.txt" 2 99), max $(percentile "$work/health.txt" 2 100)"
echo "memory: $((rss_before / 1024)) MB before the burst, peak $((peak / 1024)) MB"
