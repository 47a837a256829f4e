#!/usr/bin/env bash
# Runs a command on a virtual X display: starts Xvfb on a free display number,
# runs the command with DISPLAY set, stops Xvfb, and exits with the command's
# status. Exits 77 (the "skipped" status of test runners) when Xvfb cannot start.
#   scripts/xvfb-run.sh ./build/tests/render/render_screenshot_test
set -uo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "xvfb-run.sh: Xvfb is not installed (scripts/setup-deps.sh installs it)" >&2
  exit 77
fi
display=""
pid=""
for n in $(seq 90 190); do
  [[ -e /tmp/.X${n}-lock || -e /tmp/.X11-unix/X${n} ]] && continue
  Xvfb ":${n}" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 50); do
    [[ -e /tmp/.X11-unix/X${n} ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -e /tmp/.X11-unix/X${n} ]] && kill -0 "$pid" 2>/dev/null; then
    display=":${n}"
    break
  fi
  # Lost a race for this number (or Xvfb failed): try the next one.
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
done
if [[ -z "$display" ]]; then
  echo "xvfb-run.sh: could not start Xvfb" >&2
  exit 77
fi
cleanup() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap cleanup EXIT
DISPLAY="$display" "$@"
exit $?
