#!/usr/bin/env bash
# Installs everything with `cmake --install --prefix` into an empty folder, as an operator without
# packages would, and checks that all of it went there: every file the install wrote is below the
# prefix, and the server's systemd units name the program and the settings installed with them.
# Then starts the installed game headless from there, away from the build folder, and checks what
# the desktop reads with its own validators.
# Usage: installed_prefix_test.sh BUILD_DIR WORK_DIR APP_ID GAMES_DIR BIN_DIR SYSCONF_DIR
set -euo pipefail
build=$1 work=$2 app_id=$3 games=$4 bindir=$5 sysconfdir=$6
. "$(dirname "$0")/checks.sh"
rm -rf "$work"
mkdir -p "$work/run"
prefix=$work/prefix
# The installed tree is as large as the game's resources: it goes when the test ends.
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The install's own record of what it wrote, against what is below the prefix.
manifest=$build/install_manifest.txt
outside=$(grep -v "^$prefix/" "$manifest" || true)
[ -z "$outside" ] || { echo "installed outside $prefix:"; echo "$outside"; exit 1; }
unrecorded=$(comm -13 <(sort "$manifest") <(find "$prefix" ! -type d | sort))
[ -z "$unrecorded" ] || { echo "installed without a record:"; echo "$unrecorded"; exit 1; }

server=$prefix/$bindir/brindle-server
units=$prefix/lib/systemd/system
settings=$prefix/$sysconfdir/brindle-server
[[ "$("$server" --help)" == Usage:* ]]
for unit in brindle-server.service brindle-server@.service; do
  program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$units/$unit")
  [ "$program" = "$server" ] || { echo "$unit starts $program, not $server"; exit 1; }
  grep -qF -- "--promo-file $settings/promoted-games.json" "$units/$unit" ||
    { echo "$unit serves other promoted games than $settings/promoted-games.json"; exit 1; }
done
grep -qxF "EnvironmentFile=$settings/brindle-server.env" "$units/brindle-server@.service"
[ "$(stat -c %a "$settings/brindle-server.env")" = 600 ]
check_instance_start "$units/brindle-server@.service" "$settings/brindle-server.env"

# The font links point into the font packages of this machine.
for face in ARIALN.ttf sing.ttf; do
  [ -f "$prefix/share/brindle-freecell/fonts/$face" ] || { echo "font link $face is broken"; exit 1; }
done
# shellcheck disable=SC2046
"$prefix/$games/brindle-freecell" $(headless_game_args "$work/run") 2>"$work/run/stderr.txt" ||
  { cat "$work/run/stderr.txt"; exit 1; }
check_game_run "$work/run"

# Hints count as faults: whatever the validators say fails the test.
if ! validated=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) ||
  [ -n "$validated" ]; then
  echo "$validated"
  exit 1
fi
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app_id.metainfo.xml"
icons=$prefix/share/icons/hicolor
for size in 16 22 24 32 48 64 96 128 256 512; do
  [[ "$(file -b "$icons/${size}x$size/apps/$app_id.png")" == "PNG image data, $size x $size,"* ]] ||
    { echo "no $size x $size icon"; exit 1; }
done
[[ "$(file -b "$icons/scalable/apps/$app_id.svg")" == "SVG Scalable Vector Graphics image"* ]]
zgrep -q '^\.SH OPTIONS' "$prefix/share/man/man6/brindle-freecell.6.gz"
zgrep -qF '\-\-port' "$prefix/share/man/man1/brindle-server.1.gz"
