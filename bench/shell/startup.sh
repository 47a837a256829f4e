#!/usr/bin/env bash
# Start-up figures of the desktop app under a virtual display: the time from
# process start to the first drawn splash frame, and the peak memory once the
# main menu is shown. Runs the content server with the sample pack.
#   bench/shell/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
work=$(mktemp -d)
trap 'kill ${spid:-0} 2>/dev/null; rm -rf "$work"' EXIT
"$build/server/lumo-content-server" --pack "$build/content-pack" --port 0 --db "$work/s.db" >"$work/s.out" 2>/dev/null &
spid=$!
for _ in $(seq 100); do grep -q 'listening on' "$work/s.out" 2>/dev/null && break; sleep 0.05; done
base=$(sed -n 's/^listening on \(http:\/\/[^ ]*\).*/\1/p' "$work/s.out")
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  LUMO_CONTENT_URL=$base LUMO_DATA_DIR=$work/data "$root/scripts/xvfb-run.sh" \
    env LUMO_LAUNCH_NS="$(date +%s%N)" "$build/app/lumo" --measure-startup 2>/dev/null | sed "s/^/run $i: /"
done
