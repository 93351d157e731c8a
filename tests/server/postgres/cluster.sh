#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server tests, in one folder, reachable only through a
# unix socket in that folder, with a database "brindle" that the user "brindle" owns.
#
#   cluster.sh start FOLDER     make a fresh cluster in FOLDER (any old one removed), start it
#   cluster.sh stop FOLDER      stop it (fast: running statements are cut off)
#   cluster.sh crash FOLDER     stop it at once, as a crash would (immediate: no checkpoint)
#   cluster.sh resume FOLDER    start it again after stop
#   cluster.sh destroy FOLDER   stop it and remove FOLDER
#   cluster.sh url FOLDER       print the address of its database
#   cluster.sh sql FOLDER SQL   run a statement on its database
#
# The server refuses to run as root, so under root (as in CI) it runs as "nobody".
set -euo pipefail
command=${1:?usage: cluster.sh start|stop|crash|resume|destroy|url|sql FOLDER}
folder=${2:?usage: cluster.sh start|stop|crash|resume|destroy|url|sql FOLDER}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin)" >&2; exit 77; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

pg_ctl_run() { # start, stop or crash, waiting until done
  case "$1" in
    start) as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 start \
      -o "-k $folder -c listen_addresses=''" >/dev/null ;;
    stop) as_owner "$bin/pg_ctl" -D "$folder/data" -w -t 60 -m fast stop >/dev/null ;;
    crash) as_owner "$bin/pg_ctl" -D "$folder/data" -w -t 60 -m immediate stop >/dev/null ;;
  esac
}

case "$command" in
  start)
    if [ -d "$folder/data" ]; then pg_ctl_run stop 2>/dev/null || true; fi
    rm -rf "$folder/data" "$folder/server.log"
    mkdir -p "$folder"
    [ "$(id -u)" -ne 0 ] || chown nobody "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U brindle --auth=trust -E UTF8 --locale=C >/dev/null
    # Throw-away data: no flushing to disk, room for every test's servers at once.
    cat >>"$folder/data/postgresql.conf" <<CONF
fsync = off
full_page_writes = off
max_connections = 400
shared_buffers = 64MB
CONF
    pg_ctl_run start
    as_owner "$bin/createdb" -h "$folder" -U brindle brindle
    ;;
  stop) pg_ctl_run stop ;;
  crash) pg_ctl_run crash ;;
  resume) pg_ctl_run start ;;
  destroy)
    if [ -d "$folder/data" ]; then pg_ctl_run stop 2>/dev/null || true; fi
    rm -rf "$folder"
    ;;
  url) echo "postgresql:///brindle?host=$folder&user=brindle" ;;
  sql) as_owner "$bin/psql" -q -X -v ON_ERROR_STOP=1 -h "$folder" -U brindle -d brindle -c "${3:?no statement}" ;;
  *) echo "unknown command $command" >&2; exit 2 ;;
esac
