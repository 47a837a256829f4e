# Sourced by the scripts that need a content server of their own on loopback.
#   start_content_server SERVER PACK WORKDIR [SERVER OPTIONS...]
# starts it on a free port, waits until it listens and sets:
#   LUMO_SERVER_PID   its process id (stop it with stop_content_server)
#   LUMO_SERVER_URL   its address, http://127.0.0.1:PORT
start_content_server() {
  local server=$1 pack=$2 work=$3
  shift 3
  "$server" --pack "$pack" --port 0 --db "$work/server.db" "$@" >"$work/server.out" 2>"$work/server.err" &
  LUMO_SERVER_PID=$!
  local _
  for _ in $(seq 200); do
    grep -q 'listening on' "$work/server.out" 2>/dev/null && break
    if ! kill -0 "$LUMO_SERVER_PID" 2>/dev/null; then
      cat "$work/server.err" >&2
      echo "the content server did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  LUMO_SERVER_URL=$(sed -n 's/^listening on \(http:\/\/[^ ]*\).*/\1/p' "$work/server.out" | head -1)
  [[ -n "$LUMO_SERVER_URL" ]] || { echo "the content server gave no address" >&2; return 1; }
}

stop_content_server() {
  if [[ -n "${LUMO_SERVER_PID:-}" ]]; then
    kill "$LUMO_SERVER_PID" 2>/dev/null || true
    wait "$LUMO_SERVER_PID" 2>/dev/null || true
    LUMO_SERVER_PID=
  fi
}
