#!/usr/bin/env bash
# Builds both Debian packages as scripts/package.sh does, checks them with lintian, installs them
# into a throw-away Debian root (made by debootstrap, so apt must find every dependency the
# packages name) and runs what they installed. Without root, debootstrap or a reachable mirror it
# checks every path in the packages with dpkg-deb and runs the server from the unpacked package.
# What it leaves is its logs in WORK_DIR and the Debian root's archive in DEBOOTSTRAP_CACHE_DIR,
# made once and unpacked afresh for every run; the package build and the root go when it ends.
# Usage: debian_packages_test.sh SOURCE_DIR WORK_DIR DEBOOTSTRAP_CACHE_DIR
set -euo pipefail
source_dir=$1 work=$2 cache=$3
. "$(dirname "$0")/checks.sh"
root=$work/root
clean_up() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  rm -rf --one-file-system "$root" "$work/build" "$work/unpacked" "$work/base" "$work/tmp"
}
# A run that was killed may have left the root's /proc mounted.
clean_up
rm -rf --one-file-system "$work"
mkdir -p "$work/tmp" "$cache"
trap clean_up EXIT
# What the tools leave in the temporary folder (lintian does) goes with the rest.
export TMPDIR=$work/tmp

BRINDLE_BUILD_JOBS=${BRINDLE_BUILD_JOBS:-8} "$source_dir/packaging/build-packages.sh" "$work/build" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log"; exit 1; }
game_deb=$(echo "$work"/build/brindle-freecell_*.deb)
server_deb=$(echo "$work"/build/brindle-server_*.deb)
dpkg-deb --field "$game_deb" Depends
dpkg-deb --field "$server_deb" Depends

# Tags that remain are overridden inside the packages, each with its reason (lintian counts
# them as failures when asked to show them).
lintian --fail-on error,warning --display-info "$game_deb" "$server_deb"

app_id=$(sed -n 's/^BRINDLE_APP_ID:STRING=//p' "$work/build/CMakeCache.txt")
game_paths=(
  /usr/games/brindle-freecell
  /usr/share/brindle-freecell/freecell_init.sqlite
  /usr/share/brindle-freecell/images/icons/appIcon.png
  /usr/share/brindle-freecell/fonts/ARIALN.ttf
  /usr/share/brindle-freecell/fonts/sing.ttf
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  /usr/share/man/man6/brindle-freecell.6.gz
  /usr/share/doc/brindle-freecell/copyright
  /usr/share/doc/brindle-freecell/changelog.gz
)
for size in 16 22 24 32 48 64 96 128 256 512; do
  game_paths+=("/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
server_paths=(
  /usr/bin/brindle-server
  /lib/systemd/system/brindle-server.service
  /lib/systemd/system/brindle-server@.service
  /etc/brindle-server/brindle-server.env
  /etc/brindle-server/promoted-games.json
  /usr/share/man/man1/brindle-server.1.gz
  /usr/share/doc/brindle-server/copyright
  /usr/share/doc/brindle-server/changelog.gz
)

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=${BRINDLE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null || [ -z "$suite" ] ||
  ! curl -fsS -o /dev/null --max-time 20 "$mirror/dists/$suite/Release"; then
  echo "No Debian root here (needs root, debootstrap and $mirror): checking the packages' paths"
  listed() { dpkg-deb --contents "$1" | sed -E 's/.* \.(\/[^ ]*)( -> .*)?$/\1/'; }
  game_listing=$(listed "$game_deb") server_listing=$(listed "$server_deb")
  for path in "${game_paths[@]}"; do
    grep -qxF "$path" <<<"$game_listing" || { echo "missing: $path"; exit 1; }
  done
  for path in "${server_paths[@]}"; do
    grep -qxF "$path" <<<"$server_listing" || { echo "missing: $path"; exit 1; }
  done
  dpkg-deb --extract "$server_deb" "$work/unpacked"
  [[ "$("$work/unpacked/usr/bin/brindle-server" --help)" == Usage:* ]]
  check_instance_start "$work/unpacked/lib/systemd/system/brindle-server@.service" \
    /etc/brindle-server/brindle-server.env
  exit 0
fi

# A minimal Debian root, made once per build folder and unpacked afresh for every run.
base=$cache/$suite-minbase.tar
if [ ! -f "$base" ]; then
  debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; exit 1; }
  tar -C "$work/base" -cf "$base.tmp" .
  mv "$base.tmp" "$base"
  rm -rf "$work/base"
fi
mkdir -p "$root"
tar -C "$root" -xf "$base"
# The game finds its folder through /proc/self/exe; a container that may not mount /proc gets
# the resource folder named instead.
resources=()
mount -t proc proc "$root/proc" || resources=(--resources /usr/share/brindle-freecell)
cp "$game_deb" "$server_deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root "$@"; }
# A mirror that stumbles once should not fail the test.
printf 'Acquire::Retries "3";\n' >"$root/etc/apt/apt.conf.d/80retries"
in_root apt-get update -qq
# systemd only for systemd-analyze, which reads the units as the machine would.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends systemd \
  "/tmp/$(basename "$game_deb")" "/tmp/$(basename "$server_deb")" >"$work/apt.log" 2>&1 ||
  { tail -n 40 "$work/apt.log"; exit 1; }

for path in "${game_paths[@]}" "${server_paths[@]}"; do
  [ -e "$root$path" ] || { echo "missing or broken: $path"; exit 1; }
done
[[ "$(in_root brindle-server --help)" == Usage:* ]]
in_root id brindle-server
[ "$(in_root stat -c %U:%a /var/lib/brindle-server)" = brindle-server:750 ]
[ "$(in_root stat -c %U:%a /etc/brindle-server/brindle-server.env)" = root:600 ]
[ -L "$root/etc/systemd/system/multi-user.target.wants/brindle-server.service" ]
# It exits 0 on unknown keys, so any word from it fails the test.
verified=$(in_root systemd-analyze verify --man=no /lib/systemd/system/brindle-server.service \
  /lib/systemd/system/brindle-server@8081.service 2>&1)
[ -z "$verified" ] || { echo "$verified"; exit 1; }
check_instance_start "$root/lib/systemd/system/brindle-server@.service" \
  /etc/brindle-server/brindle-server.env

mkdir -p "$root/tmp/run"
# shellcheck disable=SC2046
in_root brindle-freecell $(headless_game_args /tmp/run) "${resources[@]}" 2>"$root/tmp/run/stderr.txt" ||
  { cat "$root/tmp/run/stderr.txt"; exit 1; }
check_game_run "$root/tmp/run"

in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq brindle-freecell brindle-server \
  >"$work/purge.log" 2>&1 || { tail -n 40 "$work/purge.log"; exit 1; }
[ ! -e "$root/usr/bin/brindle-server" ] && [ ! -e "$root/usr/games/brindle-freecell" ]
