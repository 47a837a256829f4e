#!/usr/bin/env bash
# The runner's per-frame cost and peak memory, beside the games section as a
# baseline: the driver plays SECONDS of game time (at 60 frames a second) in
# each scene, headless, and with the real renderer when a display is there
# (run it under scripts/xvfb-run.sh). Prints CPU milliseconds a frame (user +
# system, start-up included) and the peak resident memory.
#   games/arcade/runner/figures.sh [BUILD_DIR] [SECONDS]
# LUMO_FIGURE_SCENES (default "SceneAlaabi RunnerGame") names the scenes.
# The runner is left to itself: it runs, jumps nothing and ends when it falls
# or runs out of lives, so the figure is of about 25 s of running and the rest
# on the game-over screen; with a SECONDS of 20 it is all running.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
secs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=$((secs * 60))
measure() {  # scene, extra driver options...
  local scene=$1
  shift
  printf 'wait %s\n' "$secs" >"$work/script.drive"
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$build/app/lumo-drive" --data-dir "$work/data-$scene" --seed 1 --quiet \
    --start "$scene" "$@" "$work/script.drive" >/dev/null 2>&1 || true
  read -r user sys peak <"$work/time"
  printf '%-12s %-9s %8.3f ms/frame %8.1f MiB peak\n' "$scene" "${1:-headless}" \
    "$(echo "($user + $sys) * 1000 / $frames" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
}
echo "$frames frames ($secs s of game time) a scene"
scenes=(${LUMO_FIGURE_SCENES:-SceneAlaabi RunnerGame})
for s in "${scenes[@]}"; do measure "$s"; done
if [[ -n "${DISPLAY:-}" ]]; then
  for s in "${scenes[@]}"; do measure "$s" --render; done
fi
