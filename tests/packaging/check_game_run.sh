# Sourced by the packaging tests.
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
