#!/usr/bin/env bash
# Kills the app at random moments around the end of a game and its report's
# upload, again and again, then starts it once more, and counts what the
# real content server stored: every report the app made must be stored
# exactly once.
#
#   report_kill.sh SERVER DRIVE PACK [KILLS]        KILLS: 100 by default
#
# Each run plays the bee game from the letter browser to Send (the driver,
# tests/letters/drive/bee.drive) on one data folder, and gets SIGKILL after
# a random time drawn across the game's last moments, the Send and the
# upload (KILL_FROM_MS to KILL_TO_MS after the start; by default from 40 ms
# before the report is kept to just past the game's end, as a first run
# measures them on this machine, plus the proxy's hold). A report counts as
# made once the app has logged that it keeps it ("Report ID kept until the
# server confirms it"). After the kills the app starts KILL_RESTARTS times at
# most, until its outbox is empty. Prints the figures; exits 1 when a report
# was lost or stored twice.
set -euo pipefail
server=$1 drive=$2 pack=$3 kills=${4:-100}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
cleanup() {
  [[ -n "${proxy_pid:-}" ]] && kill "$proxy_pid" 2>/dev/null
  stop_content_server
  rm -rf "$work"
}
trap cleanup EXIT
start_content_server "$server" "$pack" "$work" --test-endpoints
base=$LUMO_SERVER_URL

# The reports go through a proxy that holds each report for a random 0 to
# KILL_ANSWER_DELAY_MS / 2 ms before the server gets it, and the server's
# answer (the report already stored) for 0 to KILL_ANSWER_DELAY_MS ms: kills
# then also fall between the Send and the store, and between the store and
# the app's hearing of it.
python3 - "$base" "${KILL_ANSWER_DELAY_MS:-100}" >"$work/proxy.out" 2>"$work/proxy.err" <<'PY' &
import random, socket, socketserver, sys, threading, time
host, port = sys.argv[1].split("//")[1].split(":")
delay = int(sys.argv[2]) / 1000.0
def read_message(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body
class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        request = read_message(self.request)
        if not request:
            return
        time.sleep(random.uniform(0, delay / 2))  # the report on its way, not stored yet
        with socket.create_connection((host, int(port))) as up:
            up.sendall(request)
            answer = read_message(up)
        time.sleep(random.uniform(0, delay))
        try:
            self.request.sendall(answer)
        except OSError:
            pass
socketserver.ThreadingTCPServer.allow_reuse_address = True
socketserver.ThreadingTCPServer.daemon_threads = True
with socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler) as s:
    print(f"http://127.0.0.1:{s.server_address[1]}", flush=True)
    s.serve_forever()
PY
proxy_pid=$!
for _ in $(seq 100); do [[ -s "$work/proxy.out" ]] && break; sleep 0.05; done
reporting=$(head -1 "$work/proxy.out")
[[ -n "$reporting" ]] || { cat "$work/proxy.err" >&2; echo "the proxy did not start" >&2; exit 1; }
grep -v '^screenshot' "$here/drive/bee.drive" >"$work/game.drive"
printf 'wait 20\n' >"$work/restart.drive"
data="$work/data"
outbox="$data/report-outbox.json"
run() {  # run SCRIPT LOG: the driver on the shared data folder
  "$drive" --content "$base" --reporting "$reporting" --data-dir "$data" --seed 1 --start Hourouf "$1" >/dev/null 2>"$2"
}

# When, on this machine, the report is kept (the Send) and the game ends: the
# kills fall around the first, a little before it to a little after.
times=$(python3 "$here/game_end_times.py" "$work/first.log" "$drive" --content "$base" --reporting "$reporting" \
  --data-dir "$data" --seed 1 --start Hourouf "$work/game.drive")
read -r kept_ms whole_ms <<<"$times"
from=${KILL_FROM_MS:-$((kept_ms > 40 ? kept_ms - 40 : 0))}
to=${KILL_TO_MS:-$((whole_ms + ${KILL_ANSWER_DELAY_MS:-100} * 3 / 2 + 20))}
((to > from)) || to=$((from + 1))

killed_before_end=0
for ((k = 1; k <= kills; k++)); do
  delay=$((from + RANDOM % (to - from)))
  "$drive" --content "$base" --reporting "$reporting" --data-dir "$data" --seed 1 --start Hourouf "$work/game.drive" \
    >/dev/null 2>"$work/run-$k.log" &
  pid=$!
  sleep "$(printf '0.%03d' "$delay")" 2>/dev/null || sleep $((delay / 1000))
  if kill -KILL "$pid" 2>/dev/null; then killed_before_end=$((killed_before_end + 1)); fi
  wait "$pid" 2>/dev/null || true
  # What the kill left: reports in the outbox the server has not stored, and
  # ones it stored whose answer the app never heard.
  curl -s "$base/test/reports" >"$work/now.json"
  python3 - "$outbox" "$work/now.json" >>"$work/left.txt" <<'PY'
import json, sys
try:
    kept = {r["report_id"] for r in json.load(open(sys.argv[1]))}
except FileNotFoundError:
    kept = set()
stored = {r.get("report_id", "") for r in json.load(open(sys.argv[2]))}
print(len(kept - stored), len(kept & stored))
PY
done
kept_after_kills=$(python3 -c 'import json,sys
try: print(len(json.load(open(sys.argv[1]))))
except FileNotFoundError: print(0)' "$outbox")

restarts=0
for ((r = 1; r <= ${KILL_RESTARTS:-5}; r++)); do
  run "$work/restart.drive" "$work/restart-$r.log" || true
  restarts=$r
  python3 -c 'import json,sys; sys.exit(0 if json.load(open(sys.argv[1])) == [] else 1)' "$outbox" 2>/dev/null && break
done

curl -s "$base/test/reports" >"$work/reports.json"
python3 - "$work" "$kills" "$killed_before_end" "$kept_after_kills" "$restarts" "$from" "$to" "$outbox" <<'PY'
import glob, json, os, re, sys
work, kills, killed, kept, restarts, lo, hi, outbox = sys.argv[1:9]
left = [tuple(map(int, l.split())) for l in open(os.path.join(work, "left.txt"))]
unsent = sum(1 for a, b in left if a)
unheard = sum(1 for a, b in left if b)
made = set()
for log in glob.glob(os.path.join(work, "*.log")):
    made |= set(re.findall(r"Report ([0-9a-f]{32}) kept until the server confirms it", open(log, errors="replace").read()))
stored = json.load(open(os.path.join(work, "reports.json")))
ids = [r.get("report_id", "") for r in stored]
lost = sorted(made - set(ids))
copies = len(ids) - len(set(ids))
without_id = ids.count("")
left = json.load(open(outbox)) if os.path.exists(outbox) else []
print(f"kills: {kills} (SIGKILL {lo}-{hi} ms after the start; {killed} of them before the driver's own end)")
print(f"kills that left a report in the outbox not yet stored: {unsent}; stored but its answer unheard: {unheard}")
print(f"reports made: {len(made)}; in the outbox after the last kill: {kept}; restarts: {restarts}")
print(f"reports stored: {len(stored)} ({len(set(ids))} ids)")
print(f"lost: {len(lost)}")
print(f"copies: {copies}")
print(f"stored without an id: {without_id}; still in the outbox: {len(left)}")
sys.exit(1 if lost or copies or without_id or left else 0)
PY
