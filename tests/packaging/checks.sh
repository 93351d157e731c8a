# Sourced by the packaging tests.
# shellcheck shell=bash
# headless_game_args DIR: the options that start an installed game headless with its folders in
# DIR and without --resources, so it must find them from where it is installed.
headless_game_args() {
  echo --headless --offline --window 960x540 --after 3000 --screenshot "$1/shot.png" \
    --documents "$1/documents" --temporary "$1/temporary"
}

# check_game_run DIR: the run wrote its screenshot and reported nothing missing on stderr (which
# the caller sent to DIR/stderr.txt).
check_game_run() {
  if grep -E "missing image|cannot" "$1/stderr.txt"; then return 1; fi
  if [ "$(head -c 4 "$1/shot.png" 2>/dev/null | od -An -c | tr -d ' ')" != "211PNG" ]; then
    echo "the installed game wrote no screenshot"
    cat "$1/stderr.txt"
    return 1
  fi
}

# check_instance_start UNIT SETTINGS_FILE: what the template unit UNIT runs before an instance,
# run as systemd would run it ($$ is a $): without BRINDLE_POSTGRES_URL it refuses, saying that
# the address is missing and that it belongs in SETTINGS_FILE; with it, it lets the instance start.
check_instance_start() {
  local check message
  check=$(sed -n 's/^ExecStartPre=//p' "$1" | sed 's/\$\$/$/g')
  [ -n "$check" ] || { echo "$1 checks nothing before it starts"; return 1; }
  if message=$(env -u BRINDLE_POSTGRES_URL bash -c 'eval "$1"' _ "$check" 2>&1); then
    echo "an instance without BRINDLE_POSTGRES_URL would start"
    return 1
  fi
  [[ "$message" == *"BRINDLE_POSTGRES_URL is not set"*"$2"* ]] ||
    { echo "an instance without its address says: $message"; return 1; }
  BRINDLE_POSTGRES_URL=postgresql://brindle@db/brindle bash -c 'eval "$1"' _ "$check"
}
