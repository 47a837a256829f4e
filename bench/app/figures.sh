#!/usr/bin/env bash
# The desktop app's own figures under a virtual display, against the content
# server (anchors.sh in the shared tools is the side-by-side check with GCompris):
#   first frame   launch to the first frame shown (a fresh data folder, as a first
#                 start; the raster cache warm after round 0, as from the second start on)
#   idle CPU      cores while the screen sits still: the main menu reached from the
#                 splash (from 14 s to 19 s, as anchors.sh), the letter browser, a
#                 letter page, a letter being traced
#   peak memory   per shell scene, headless (the driver) and desktop (scene-memory.sh)
#   bench/app/figures.sh [BUILD_DIR] [ROUNDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
bench_start "${1:-$root/build}" || exit 2
trap bench_stop EXIT
rounds=${2:-3}

field() { sed -n "s/^$1: \\([0-9.e+-]*\\).*/\\1/p"; }
first=() menuCpu=() menuMem=()
for r in $(seq 0 "$rounds"); do
  out=$(desktop_run "$(fresh_data)" 19)
  ((r == 0)) && continue  # warm-up: the raster cache, the page cache
  first+=("$(echo "$out" | field 'first frame')")
  menuCpu+=("$(echo "$out" | field 'idle CPU')")
  menuMem+=("$(echo "$out" | field 'peak memory')")
done
echo "first frame shown: $(median "${first[@]}") ms after launch (median of $rounds; ${first[*]})"
echo "main menu from the splash: idle CPU $(median "${menuCpu[@]}") cores, peak memory $(median "${menuMem[@]}") MiB"

idle() {  # NAME SCENE [PREFS...]
  local name=$1 scene=$2 v=()
  shift 2
  for r in $(seq "$rounds"); do
    local d
    d=$(fresh_data)
    set_prefs "$d" "PPolices int 1" "$@"
    v+=("$(desktop_run "$d" 12 --start "$scene" | field 'idle CPU')")
  done
  echo "$name: idle CPU $(median "${v[@]}") cores (${v[*]})"
}
idle "letter browser" Hourouf
idle "letter page" MainScene "LettreInt int 7"
idle "letter being traced" Khati "rest int 1" "LettreInt int 7"

echo "peak memory per scene:"
LUMO_SCENE_SECONDS=${LUMO_SCENE_SECONDS:-8} "$here/scene-memory.sh" "$build" Splash MainMenuAndro Hourouf MainScene Khati
