#!/usr/bin/env bash
# Figures of the letter games, against the content server with the sample
# pack: CPU per frame while a child plays (headless, and drawn by the desktop
# renderer under a virtual display), the time from the start panel's "Play"
# to the game's first drawn frame, and the peak memory while playing.
#   bench/letters/figures.sh [BUILD_DIR] [GAME...]      default games: car bee balloon bird fishing rabbit
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
games=("$@")
((${#games[@]})) || games=(car bee balloon bird fishing rabbit)
source "$root/scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$work"
figures=$build/bench/letters/letter-game-figures
for game in "${games[@]}"; do
  rm -rf "$work/data"
  "$figures" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --game "$game" --seconds 30
  rm -rf "$work/data"
  "$root/scripts/xvfb-run.sh" "$figures" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --game "$game" --seconds 30 --window
done
