#!/usr/bin/env bash
# Runs a command on a virtual X display: starts Xvfb on a free display number,
# runs the command with DISPLAY set, stops Xvfb, and exits with the command's
# status. Exits 77 (the "skipped" status of test runners) when Xvfb cannot start.
#   scripts/xvfb-run.sh ./build/tests/render/render_screenshot_test
#
# Xvfb picks the display number itself (-displayfd) and says which once it
# listens on it, so any number of these can start at once (ctest -j) without
# two of them taking the same display.
set -uo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "xvfb-run.sh: Xvfb is not installed (scripts/setup-deps.sh installs it)" >&2
  exit 77
fi
fifo_dir="$(mktemp -d "${TMPDIR:-/tmp}/lumo-xvfb.XXXXXX")" || exit 77
mkfifo "$fifo_dir/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo_dir/displayfd" >/dev/null 2>&1 &
pid=$!
number=""
# The first line Xvfb writes is the display number; nothing within 10 s: no display.
if read -r -t 10 number <"$fifo_dir/displayfd"; then :; fi
rm -rf "$fifo_dir"
cleanup() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
if [[ ! "$number" =~ ^[0-9]+$ ]] || ! kill -0 "$pid" 2>/dev/null; then
  cleanup
  echo "xvfb-run.sh: could not start Xvfb" >&2
  exit 77
fi
trap cleanup EXIT
DISPLAY=":$number" "$@"
exit $?
