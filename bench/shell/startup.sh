#!/usr/bin/env bash
# Start-up figures of the desktop app under a virtual display: the time from
# process start to the first drawn splash frame, and the peak memory once the
# main menu is shown. Runs the content server with the sample pack.
#   bench/shell/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
source "$(dirname "$0")/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$work"
base=$LUMO_SERVER_URL
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  # The clock starts when the display is up, just before the app is started.
  LUMO_CONTENT_URL=$base LUMO_DATA_DIR=$work/data "$root/scripts/xvfb-run.sh" \
    sh -c 'LUMO_LAUNCH_NS=$(date +%s%N) exec "$0" --measure-startup' "$build/app/lumo" 2>/dev/null | sed "s/^/run $i: /"
done
