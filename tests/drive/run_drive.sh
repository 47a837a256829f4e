#!/usr/bin/env bash
# Runs driver scripts against a real content server on loopback.
#
#   run_drive.sh SERVER DRIVE PACK SCRIPT [SCRIPT...]
#
# Starts SERVER (lumo-content-server) on a free port with PACK and its test
# endpoints, then runs DRIVE (lumo-drive) on each SCRIPT in turn with one data
# folder, as successive launches of the app on one device. Lines at the top of
# a script starting with "#!" are directives:
#   #! args ARGS...             extra driver options; {BASE} is the server address,
#                               {HOSTPORT} the same without its scheme, {SILENT} the
#                               host:port of a listener that takes connections and
#                               never answers
#   #! requests PATH N          after this launch, the server has received exactly
#                               N requests for PATH since the start
#   #! requested PATH           after this launch, PATH was requested at least once
#   #! reports N                after this launch, the server has stored exactly N
#                               performance reports since the start
#   #! report FIELD VALUE       the last stored report's FIELD ("data3") is VALUE
#                               ("" for an empty field)
set -euo pipefail
server=$1 drive=$2 pack=$3
shift 3

source "$(dirname "$0")/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
silent_pid=
cleanup() {
  stop_content_server
  if [[ -n "$silent_pid" ]]; then kill "$silent_pid" 2>/dev/null || true; wait "$silent_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
start_content_server "$server" "$pack" "$work" --test-endpoints
base=$LUMO_SERVER_URL
silent=
if grep -q '{SILENT}' "$@"; then
  mkfifo "$work/silent"
  python3 "$(dirname "$0")/silent_listener.py" >"$work/silent" &
  silent_pid=$!
  read -r port <"$work/silent"
  silent=127.0.0.1:$port
fi

count_requests() {  # PATH -> how many requests for it the server received
  curl -s "$base/test/requests" | python3 -c '
import json, sys
path = sys.argv[1]
print(sum(1 for r in json.load(sys.stdin) if r.get("path") == path))' "$1"
}

reports() {  # [FIELD] -> the number of stored reports, or FIELD of the last one
  curl -s "$base/test/reports" | python3 -c '
import json, sys
reports = json.load(sys.stdin)
if len(sys.argv) < 2: print(len(reports))
else: print(reports[-1].get(sys.argv[1], "") if reports else "(no report)")' "$@"
}

status=0
for script in "$@"; do
  args=()
  while read -r line; do
    case "$line" in
      "#! args "*)
        read -r -a extra <<<"${line#\#! args }"
        for a in "${extra[@]}"; do
          a=${a//\{BASE\}/$base}
          a=${a//\{HOSTPORT\}/${base#http://}}
          args+=("${a//\{SILENT\}/$silent}")
        done ;;
    esac
  done < <(grep '^#!' "$script" || true)
  echo "== $(basename "$script")"
  if ! "$drive" --content "$base" --data-dir "$work/data" --seed 1 --quiet "${args[@]}" "$script"; then
    status=1
  fi
  while read -r line; do
    case "$line" in
      "#! requests "*)
        read -r _ _ path want <<<"$line"
        got=$(count_requests "$path")
        if [[ "$got" != "$want" ]]; then echo "FAIL $path: $got requests, $want expected"; status=1; fi ;;
      "#! requested "*)
        read -r _ _ path <<<"$line"
        got=$(count_requests "$path")
        if [[ "$got" -lt 1 ]]; then echo "FAIL $path was never requested"; status=1; fi ;;
      "#! reports "*)
        read -r _ _ want <<<"$line"
        got=$(reports)
        if [[ "$got" != "$want" ]]; then echo "FAIL $got reports stored, $want expected"; status=1; fi ;;
      "#! report "*)
        read -r _ _ field want <<<"$line"
        [[ "$want" == '""' ]] && want=
        got=$(reports "$field")
        if [[ "$got" != "$want" ]]; then echo "FAIL report $field: '$got', '$want' expected"; status=1; fi ;;
    esac
  done < <(grep '^#!' "$script" || true)
done
exit $status
