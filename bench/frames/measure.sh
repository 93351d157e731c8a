#!/usr/bin/env bash
# CPU of the real window under Xvfb at 1280x720 in the states a player leaves it in, for one or
# more builds measured in turn, round after round, so that the machine's load falls on all alike:
#   menu  the main menu at rest, its particles flying
#   tip   a quick game after its deal, the tip caption showing
#   rest  a quick game at rest after one move, its clock running
#   drag  a card carried round a circle, the pointer at 100 Hz for 5 s
# Prints each figure as CPU per 10 s (ms), and the median of the rounds per build.
# Usage: bench/frames/measure.sh ROUNDS GAME_BINARY...
set -euo pipefail
rounds=${1:?rounds}
shift
[ $# -gt 0 ] || { echo "usage: $0 ROUNDS GAME_BINARY..." >&2; exit 2; }
work=$(mktemp -d)
display=":${BENCH_DISPLAY:-94}"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now_ms() { date +%s%3N; }

# The game with folders of its own (a first-time player), in the background.
launch() {
  local game=$1
  shift
  rm -rf "$work/d" "$work/t"
  BRINDLE_REPORT_RENDERER=1 "$game" --window 1280x720 --documents "$work/d" --temporary "$work/t" \
    "$@" >"$work/out" 2>&1 &
  pid=$!
}
finish() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# CPU per 10 s (ms) while COMMAND runs.
cpu_during() {
  local before start
  before=$(ticks)
  start=$(now_ms)
  "$@"
  echo $(( ($(ticks) - before) * 1000 * 10000 / hz / ($(now_ms) - start) ))
}

# Where the quick game on classic deal 1 puts cards at this window size: the top card of the
# last column (a tap sends it to a free cell) and that of the third (carried round).
tap_card() { xdotool mousemove 1200 600 click 1; }
circle() {
  local steps=() i
  for i in $(seq 0 499); do
    steps+=(mousemove "$(awk -v i="$i" 'BEGIN { printf "%d %d", 395 + 60 * cos(i / 40), 560 + 60 * sin(i / 40) }')" sleep 0.01)
  done
  # shellcheck disable=SC2068
  xdotool mousemove 395 620 mousedown 1 ${steps[@]} mouseup 1
}

state() {
  local game=$1 name=$2
  case $name in
  menu) launch "$game"; sleep 6; cpu_during sleep 10 ;;
  tip) launch "$game" --deal-number 1; sleep 7; cpu_during sleep 10 ;;
  rest) launch "$game" --deal-number 1; sleep 7; tap_card; sleep 8; cpu_during sleep 10 ;;
  drag) launch "$game" --deal-number 1; sleep 7; tap_card; sleep 8; cpu_during circle ;;
  esac
  finish
}

states=(menu tip rest drag)
declare -A figures
for round in $(seq "$rounds"); do
  for game in "$@"; do
    for name in "${states[@]}"; do
      figure=$(state "$game" "$name")
      figures[$game,$name]+="$figure "
      echo "round $round  $name  $game: $figure ms CPU per 10 s"
    done
  done
done
launch "$1"
sleep 3
echo "renderer of the first build: $(sed -n 's/^renderer: //p' "$work/out" | head -1)"
finish

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo
printf '%-40s' "median CPU per 10 s (ms), $rounds rounds"
printf ' %8s' "${states[@]}"
echo
for game in "$@"; do
  printf '%-40s' "$game"
  for name in "${states[@]}"; do printf ' %8s' "$(echo "${figures[$game,$name]}" | median)"; done
  echo
done
