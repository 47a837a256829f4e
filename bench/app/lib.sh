# Sourced by the scripts in bench/app: runs of the desktop app under a fresh
# virtual display and of the headless driver, against a content server of
# their own, with a fresh data folder each time.
#   bench_start BUILD_DIR     starts the content server (stop with bench_stop)
#   desktop_run DATA SECS ARGS...   lumo --measure SECS ARGS under Xvfb; prints its figures
#   headless_peak DATA SCENE SECS   peak memory (MiB) of lumo-drive started in SCENE for SECS
#   set_prefs DATA "KEY int VALUE" ...  preferences written before a run (with the driver)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib/content-server.sh"

bench_start() {
  build=$(cd "$1" && pwd)
  bench_work=$(mktemp -d)
  start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$bench_work"
  export LUMO_CONTENT_URL=$LUMO_SERVER_URL LUMO_REPORTING_URL=$LUMO_SERVER_URL LUMO_SITE_URL=$LUMO_SERVER_URL
  export LUMO_PROBE_URL=${LUMO_SERVER_URL#http://} LUMO_SETTINGS_URL=$LUMO_SERVER_URL/App/RemoteSettings.json
}

bench_stop() {
  stop_content_server
  [[ -n "${bench_work:-}" ]] && rm -rf "$bench_work"
}

fresh_data() {
  local d=$bench_work/data.$RANDOM$RANDOM
  mkdir -p "$d"
  echo "$d"
}

set_prefs() {
  local data=$1
  shift
  { for p in "$@"; do echo "set pref $p"; done; echo "frames 1"; } |
    "$build/app/lumo-drive" --data-dir "$data" --start Reload --quiet - >/dev/null 2>&1
}

desktop_run() {
  local data=$1 secs=$2
  shift 2
  LUMO_DATA_DIR=$data "$root/scripts/xvfb-run.sh" \
    bash -c 'LUMO_LAUNCH_NS=$(date +%s%N) exec "$0" "$@"' "$build/app/lumo" --data-dir "$data" --measure "$secs" "$@" 2>/dev/null
}

headless_peak() {
  local data=$1 scene=$2 secs=$3
  python3 - "$build/app/lumo-drive" "$data" "$scene" "$secs" <<'PY'
import resource, subprocess, sys
drive, data, scene, secs = sys.argv[1:]
subprocess.run([drive, '--data-dir', data, '--start', scene, '--quiet', '-'], input=f'wait {secs}\n',
               text=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print('%.1f' % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))
PY
}

median() { python3 -c 'import sys, statistics as s; v=[float(x) for x in sys.argv[1:]]; print("%.3g" % s.median(v) if v else "none")' "$@"; }
