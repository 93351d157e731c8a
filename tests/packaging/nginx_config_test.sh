#!/usr/bin/env bash
# nginx itself reads deploy/nginx/brindle.conf as an operator puts it in conf.d/: included by a main
# file whose every path is in WORK_DIR, with a throw-away certificate in place of the one the
# operator sets, `nginx -t` must find it sound (directives, zones, upstreams, locations).
# Usage: nginx_config_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
conf=$1/deploy/nginx/brindle.conf work=$2
PATH=$PATH:/usr/sbin
command -v nginx >/dev/null || { echo "nginx is missing (packages/debian-packaging.txt)"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
for directive in ssl_certificate ssl_certificate_key; do
  grep -q "^ *$directive " "$conf" || { echo "$conf has no $directive"; exit 1; }
done
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=games.example.org \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log"
sed -e "s#^\( *ssl_certificate \).*;#\1$work/cert.pem;#" \
    -e "s#^\( *ssl_certificate_key \).*;#\1$work/key.pem;#" "$conf" >"$work/brindle.conf"
cat >"$work/nginx.conf" <<END
pid $work/nginx.pid;
error_log $work/error.log;
events {}
http {
    access_log $work/access.log;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    include $work/brindle.conf;
}
END
nginx -t -q -p "$work/" -e "$work/error.log" -c "$work/nginx.conf"
