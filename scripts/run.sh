#!/usr/bin/env bash
# Runs the desktop app against the content server on this machine:
#   1. builds what the run needs: the app, the content server and the sample
#      content pack (scripts/build.sh, which also installs the packages; tests
#      and benchmarks are left to scripts/test.sh);
#   2. starts build/server/lumo-content-server on loopback, port 8765, or a
#      free port when 8765 is taken, and waits until it listens;
#   3. starts build/app/lumo with every server setting pointing at it.
# When the app exits, or on Ctrl-C, the server is stopped.
#
#   scripts/run.sh [app options]
#
# LUMO_JOBS sets the number of build jobs (default: the number of cores). The
# app needs a display: without one run.sh says what to do instead.
#
# The app's data folder is LUMO_DATA_DIR, or the app's default
# ($XDG_DATA_HOME/lumo-world, else ~/.local/share/lumo-world); the server keeps
# its player ids and reports in server.db there and logs to server.log there.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build"
SERVER="$BUILD_DIR/server/lumo-content-server"
APP="$BUILD_DIR/app/lumo"
PACK="$BUILD_DIR/content-pack"
PORT=8765

# The app opens a window: without a display it would start with none and
# wait there, showing nothing.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'EOF'
run.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set), so the app would
have no window. Either
  - run it from a desktop session (or over "ssh -X"), or
  - run it on a virtual display: scripts/xvfb-run.sh scripts/run.sh
    (nothing is shown; the app's log is in its data folder), or
  - drive it without a window and take screenshots: scripts/screenshots.sh
    (see "The scripted driver" in README.md).
EOF
  exit 2
fi

if [[ ! -x "$SERVER" || ! -x "$APP" || ! -d "$PACK" ]]; then
  echo "run.sh: first build of the app, the content server and the sample pack:" \
    "about 2 minutes with 8 jobs (LUMO_JOBS=${LUMO_JOBS:-$(nproc)} here), after the packages on a fresh machine; later runs rebuild only what changed" >&2
fi
"$ROOT/scripts/build.sh" "$BUILD_DIR" lumo lumo-content-server content-pack

for f in "$SERVER" "$APP"; do
  if [[ ! -x "$f" ]]; then
    echo "run.sh: $f was not built" >&2
    exit 1
  fi
done

# The same folder the app picks when LUMO_DATA_DIR is not set.
if [[ -n "${LUMO_DATA_DIR:-}" ]]; then
  DATA_DIR="${LUMO_DATA_DIR%/}"
elif [[ -n "${XDG_DATA_HOME:-}" ]]; then
  DATA_DIR="$XDG_DATA_HOME/lumo-world"
else
  DATA_DIR="${HOME:-/tmp}/.local/share/lumo-world"
fi
mkdir -p "$DATA_DIR"
SERVER_LOG="$DATA_DIR/server.log"
SERVER_OUT="$(mktemp "${TMPDIR:-/tmp}/lumo-server.XXXXXX")"

server_pid=""
# shellcheck disable=SC2317  # run by the traps below
stop_server() {
  if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  server_pid=""
  rm -f "$SERVER_OUT"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts the server on port $1 (0: the server picks a free one) and waits for
# its "listening on http://ADDR:PORT" line. Sets PORT to the port it took.
# Returns 1 when the server ended without listening.
start_server() {
  : >"$SERVER_OUT"
  LOG_START=$(($(stat -c %s "$SERVER_LOG") + 1))
  "$SERVER" --pack "$PACK" --port "$1" --bind 127.0.0.1 --db "$DATA_DIR/server.db" \
    >"$SERVER_OUT" 2>>"$SERVER_LOG" &
  server_pid=$!
  local line=""
  for _ in $(seq 1 200); do
    line="$(grep -m1 '^listening on ' "$SERVER_OUT" || true)"
    if [[ -n "$line" ]]; then
      PORT="${line##*:}"
      if [[ ! "$PORT" =~ ^[0-9]+$ ]]; then
        echo "run.sh: cannot read the port from the server's line: $line" >&2
        exit 1
      fi
      return 0
    fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
      wait "$server_pid" 2>/dev/null || true
      server_pid=""
      return 1
    fi
    sleep 0.05
  done
  echo "run.sh: the content server did not start listening within 10 s; see $SERVER_LOG" >&2
  exit 1
}

fail_start() {
  echo "run.sh: the content server did not start; see $SERVER_LOG" >&2
  tail -n 5 "$SERVER_LOG" >&2
  exit 1
}

# Something answering on 8765 takes the server to a free port. The check comes
# first because the server binds with SO_REUSEPORT: a second server on a port
# another one holds would share it rather than fail.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

echo "--- content server $(date '+%F %T')" >>"$SERVER_LOG"
LOG_START=1
if port_taken "$PORT"; then
  echo "run.sh: port $PORT is taken; the server picks a free one" >&2
  start_server 0 || fail_start
elif ! start_server "$PORT"; then
  # Only this start's lines: the log keeps earlier runs.
  if tail -c +"$LOG_START" "$SERVER_LOG" | grep -q "cannot listen on 127.0.0.1:$PORT"; then
    echo "run.sh: port $PORT is taken; the server picks a free one" >&2
    start_server 0 || fail_start
  else
    fail_start
  fi
fi

URL="http://127.0.0.1:$PORT"
echo "run.sh: content server on $URL (pack $PACK, log $SERVER_LOG)" >&2
echo "run.sh: reports page $URL/reports; the splash stays about 12 s by design" >&2

status=0
LUMO_CONTENT_URL="$URL" \
LUMO_REPORTING_URL="$URL" \
LUMO_SITE_URL="$URL" \
LUMO_PROBE_URL="127.0.0.1:$PORT" \
LUMO_SETTINGS_URL="$URL/App/RemoteSettings.json" \
LUMO_DATA_DIR="$DATA_DIR" \
  "$APP" "$@" || status=$?
exit "$status"
