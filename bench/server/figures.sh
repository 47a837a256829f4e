#!/usr/bin/env bash
# The content server's figures under load, on this machine's loopback:
#   - wrk with 256 connections on "/", a record answer, an mp3, GetLumo and
#     a report POST: requests per second and p99, and the latency of a side
#     request (a record answer on a connection of its own, every 50 ms, from
#     127.0.0.3: another client than the load, which the server caps at 256
#     connections per address) during each load;
#   - 70 and 500 slow clients (a head one byte every 2 s, from 127.0.0.2):
#     the side request's latency meanwhile, and what became of them;
#   - peak memory under a header flood (16 x a million header lines) and
#     body floods (512 MiB multipart report, 1 GiB text/plain), after the
#     limits.
#
#   bench/server/figures.sh [BUILD_DIR]      (default: build)
#
# Knobs: DURATION (seconds per wrk run, 10), CONNECTIONS (256), THREADS (wrk
# threads, 4), DB (a postgresql:// URL to measure that store instead of an
# SQLite file). Needs wrk: LUMO_BENCH_TOOLS=1 scripts/setup-deps.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[[ $build = /* ]] || build=$root/$build
server=$build/server/lumo-content-server
pack=$build/content-pack
duration=${DURATION:-10}
connections=${CONNECTIONS:-256}
threads=${THREADS:-4}
tools="python3 $root/bench/server/loadtools.py"
command -v wrk >/dev/null || { echo "figures: wrk is missing (LUMO_BENCH_TOOLS=1 scripts/setup-deps.sh)" >&2; exit 1; }
[[ -x $server && -f $pack/settings.json ]] || { echo "figures: build the server and the pack first ($build)" >&2; exit 1; }

source "$root/scripts/lib/content-server.sh"
work=$(mktemp -d)
cleanup() {
  stop_content_server
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # a fresh store each time
  rm -f "$work"/server.db*
  start_content_server "$server" "$pack" "$work" ${DB:+--db "$DB"}
  pid=$LUMO_SERVER_PID
  port=${LUMO_SERVER_URL##*:}
}
stop_server() { stop_content_server; }
kib() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

record="/App/Get.php?game_code=AppG001-002&lumo=1"
side_path=$record
mp3=/media/sounds/letters_name/2.mp3
cat >"$work/report.lua" <<'LUA'
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "data0=999999960&data1=%D8%A8%2C%D8%AA%2C%2C%2C&data2=01%3A07&data3=7&data4=&data5=&data6=&data7=&data8=&data9=2&_token=N%2FA&code=POST&student_id=1"
LUA

echo "lumo-content-server on 127.0.0.1, $(nproc) cores; wrk -t$threads -c$connections -d${duration}s; store $([[ -n ${DB:-} ]] && echo PostgreSQL || echo SQLite)"
echo "side request: GET $side_path on a new connection from 127.0.0.3 every 50 ms during each load"
echo
printf '%-34s %10s %9s   %-30s\n' "load" "req/s" "p99" "side: n  p50  p99  max (ms), failed"
start_server
for row in "/|/" "record answer|$record" "mp3 (letter name)|$mp3" "GetLumo|/App/GetLumo.php?os=1" "report POST|/api/performance/save"; do
  name=${row%%|*}
  target=${row#*|}
  script=()
  [[ $name == "report POST" ]] && script=(-s "$work/report.lua")
  $tools side "$port" "$side_path" "$((duration - 1))" 127.0.0.3 >"$work/side" &
  side_pid=$!
  wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "${script[@]}" "http://127.0.0.1:$port$target" >"$work/wrk"
  wait $side_pid
  rps=$(awk '/^Requests\/sec:/ { print $2 }' "$work/wrk")
  p99=$(awk '$1 == "99%" { print $2 }' "$work/wrk")
  errors=$(awk '/Non-2xx|Socket errors/ { $1 = $1; printf "%s; ", $0 }' "$work/wrk")
  read -r n p50 sp99 max failed <"$work/side"
  printf '%-34s %10s %9s   %5s %6s %6s %6s, %s %s\n' "$name" "$rps" "$p99" "$n" "$p50" "$sp99" "$max" "$failed" "$errors"
done
stop_server

echo
printf '%-34s %-38s %s\n' "slow clients (from 127.0.0.2)" "side: n  p50  p99  max (ms), failed" "accepted refused timed-out(408)"
for n in 70 500; do
  start_server
  $tools slow "$port" "$n" 14 127.0.0.2 >"$work/slow" &
  slow_pid=$!
  sleep 3
  $tools side "$port" "$side_path" 8 127.0.0.3 >"$work/side"
  wait $slow_pid
  read -r sn p50 sp99 max failed <"$work/side"
  printf '%-34s %5s %6s %6s %6s, %-14s %s\n' "$n slow clients" "$sn" "$p50" "$sp99" "$max" "$failed" "$(cat "$work/slow")"
  stop_server
done

echo
echo "floods (a fresh server each; memory is the server's resident set)"
for flood in "header flood, 16 x 1M header lines|header-flood|16" "512 MiB multipart report|body-flood|multipart" \
             "1 GiB text/plain to /|body-flood|text"; do
  IFS='|' read -r name cmd arg <<<"$flood"
  start_server
  before=$(awk '/^VmRSS/ { print $2 }' /proc/$pid/status)
  answer=$($tools "$cmd" "$port" "$arg" 2>&1)
  peak=$(awk '/^VmHWM/ { print $2 }' /proc/$pid/status)
  printf '%-34s before %-9s peak %-9s answers: %s\n' "$name" "$(kib "$before")" "$(kib "$peak")" "$answer"
  stop_server
done
