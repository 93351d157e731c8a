#!/usr/bin/env bash
# Installs the game into a temporary root (DESTDIR) and starts the installed program headless
# from there, away from the build folder; checks what the desktop reads with its own validators.
# Usage: installed_game_test.sh BUILD_DIR WORK_DIR APP_ID GAMES_DIR
set -euo pipefail
build=$1 work=$2 app_id=$3 games=$4
. "$(dirname "$0")/check_game_run.sh"
rm -rf "$work"
mkdir -p "$work/run"
root=$work/root
DESTDIR=$root cmake --install "$build" --component game >"$work/install.log"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
installed=$root$prefix
# The font links point into the font packages, which the root gets from this machine.
if [ ! -e "$root/usr/share/fonts" ]; then
  mkdir -p "$root/usr/share"
  ln -s /usr/share/fonts "$root/usr/share/fonts"
fi

for face in ARIALN.ttf sing.ttf; do
  [ -f "$installed/share/brindle-freecell/fonts/$face" ] || { echo "font link $face is broken"; exit 1; }
done
# shellcheck disable=SC2046
"$installed/$games/brindle-freecell" $(headless_game_args "$work/run") 2>"$work/run/stderr.txt" ||
  { cat "$work/run/stderr.txt"; exit 1; }
check_game_run "$work/run"

desktop-file-validate "$installed/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$installed/share/metainfo/$app_id.metainfo.xml"
icons=$installed/share/icons/hicolor
for size in 16 22 24 32 48 64 96 128 256 512; do
  [[ "$(file -b "$icons/${size}x$size/apps/$app_id.png")" == "PNG image data, $size x $size,"* ]] ||
    { echo "no $size x $size icon"; exit 1; }
done
[[ "$(file -b "$icons/scalable/apps/$app_id.svg")" == "SVG Scalable Vector Graphics image"* ]]
zgrep -q '^\.SH OPTIONS' "$installed/share/man/man6/brindle-freecell.6.gz"
