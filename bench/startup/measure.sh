#!/usr/bin/env bash
# Start-up and idle figures of the real window under Xvfb at 1280x720: launch to the first drawn
# frame, peak resident memory after the deal, and CPU used over 10 s with a dealt table at rest.
# Usage: bench/startup/measure.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build folder}
runs=${2:-10}
game="$build/brindle-freecell"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export DISPLAY=:97
Xvfb :97 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

now_us() { date +%s%6N; }

echo "launch to first frame (ms), $runs runs:"
for i in $(seq "$runs"); do
  start=$(now_us)
  BRINDLE_REPORT_FIRST_FRAME=1 "$game" --window 1280x720 --documents "$work/d" --temporary "$work/t" \
    --screenshot "$work/s.png" --after 300 2>"$work/err" || true
  first=$(sed -n 's/^first frame at \([0-9]*\) us$/\1/p' "$work/err")
  echo "  $(( (first - start) / 1000 )).$(( (first - start) % 1000 / 100 ))"
done

echo "peak resident memory after the deal (VmHWM of a run left alone for 7 s):"
"$game" --window 1280x720 --documents "$work/d" --temporary "$work/t" 2>/dev/null &
pid=$!
sleep 7
awk '/VmHWM/ {printf "  %d KiB (%.1f MiB)\n", $2, $2 / 1024}' "/proc/$pid/status"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "CPU over 10 s with a dealt table and nothing moving:"
"$game" --window 1280x720 --documents "$work/d" --temporary "$work/t" 2>/dev/null &
pid=$!
sleep 6
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "  $(( (after - before) * 1000 / $(getconf CLK_TCK) )) ms of CPU"
