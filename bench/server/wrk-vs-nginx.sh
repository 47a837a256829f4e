#!/usr/bin/env bash
# Requests per second of lumo-content-server next to nginx on this machine's
# loopback, for the same record answer and the same media file.
#
#   bench/server/wrk-vs-nginx.sh [BUILD_DIR]      (default: build)
#
# Needs wrk and nginx: LUMO_BENCH_TOOLS=1 scripts/setup-deps.sh
# Knobs: DURATION (seconds per run, 8), CONNECTIONS (32), THREADS (2),
#        MEDIA (pack path of the media file), CODE (game code of the record).
# nginx serves the record answer as the static file records/CODE.json (it
# does not replace {{BASE}}), so its figure is an upper bound for that row.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$root/$build
server=$build/server/lumo-content-server
pack=$build/content-pack
duration=${DURATION:-8}
connections=${CONNECTIONS:-32}
threads=${THREADS:-2}
media=${MEDIA:-media/sounds/letters_name/2.mp3}
code=${CODE:-AppG001-002}

for tool in wrk nginx; do
  command -v "$tool" >/dev/null || { echo "wrk-vs-nginx: $tool is missing (LUMO_BENCH_TOOLS=1 scripts/setup-deps.sh)" >&2; exit 1; }
done
[[ -x $server ]] || { echo "wrk-vs-nginx: no server at $server (build the lumo-content-server target)" >&2; exit 1; }
[[ -f $pack/records/$code.json && -f $pack/$media ]] || { echo "wrk-vs-nginx: no pack at $pack (build the content-pack target)" >&2; exit 1; }

source "$root/scripts/lib/content-server.sh"
work=$(mktemp -d)
nginx_pid=""
cleanup() {
  stop_content_server
  [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Our server, on a free port; its per-request log goes to a file.
start_content_server "$server" "$pack" "$work"
lumo_port=${LUMO_SERVER_URL##*:}

# nginx on a free port found the same way (bind, read, release).
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
workers=$(nproc)
cat >"$work/nginx.conf" <<EOF
worker_processes $workers;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $work/client_body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  types { audio/mpeg mp3; image/png png; image/jpeg jpg; video/mp4 mp4; application/json json; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $pack;
    location = /App/Get.php {
      if (\$arg_game_code !~ "^[A-Za-z0-9-]+\$") { return 404; }
      default_type application/json;
      try_files /records/\$arg_game_code.json =404;
    }
    location /media/ { }
  }
}
EOF
nginx -p "$work" -c "$work/nginx.conf" 2>>"$work/nginx-error.log" &
nginx_pid=$!
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/$media" 2>/dev/null && break
  sleep 0.05
done

record_target="/App/Get.php?game_code=$code&lumo=1"
media_target="/$media"
for port in "$lumo_port" "$nginx_port"; do
  for target in "$record_target" "$media_target"; do
    curl -sf -o /dev/null "http://127.0.0.1:$port$target" || { echo "wrk-vs-nginx: http://127.0.0.1:$port$target does not answer" >&2; exit 1; }
  done
done

rps() {  # URL -> requests per second
  wrk -t"$threads" -c"$connections" -d"${duration}s" "$1" | awk '/^Requests\/sec:/ { print $2 }'
}

media_size=$(stat -c %s "$pack/$media")
record_size=$(stat -c %s "$pack/records/$code.json")
echo "wrk -t$threads -c$connections -d${duration}s on 127.0.0.1; $(nproc) cores; nginx with $workers workers"
printf '%-54s %12s %12s %7s\n' "target" "lumo req/s" "nginx req/s" "ratio"
for row in "record $code ($record_size bytes)|$record_target" "media $media ($media_size bytes)|$media_target"; do
  name=${row%%|*}
  target=${row#*|}
  lumo=$(rps "http://127.0.0.1:$lumo_port$target")
  ngx=$(rps "http://127.0.0.1:$nginx_port$target")
  ratio=$(awk -v a="$lumo" -v b="$ngx" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
  printf '%-54s %12s %12s %7s\n' "$name" "$lumo" "$ngx" "$ratio"
done
