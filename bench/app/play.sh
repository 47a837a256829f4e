#!/usr/bin/env bash
# During play, side by side with the peers (GCompris's matching activities and
# Tux Paint, from Debian's packages, installed here when missing): every game
# in a real window under Xvfb with Mesa's software GL (1280 x 720, then
# 1920 x 1080), played through xdotool as a child plays, on all cores and then
# on two (taskset -c 0,1); then both apps' main menus, still, for their peak
# memory. Prints the tables of bench/app/FIGURES.md.
#   bench/app/play.sh [BUILD_DIR] [SECONDS] [SIZES] [ROWS]
#     SIZES: "1280x720 1920x1080" (the default), or one of them
#     ROWS: balloons,birds,cards,jigsaw,difference,colouring (the default: all)
#     LUMO_PLAY_CORES="all 0,1" (the default) picks the runs; LUMO_PLAY_PEERS=0 leaves the peers out;
#     LUMO_PLAY_MENU=0 leaves out the main menus;
#     LUMO_PLAY_STDERR=FILE keeps Lumo's log; LUMO_PLAY_WRAP="perf record -g -o FILE --" runs Lumo under a profiler;
#     LUMO_PLAY_SHOTS=DIR keeps a screenshot of each run halfway through its play.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
need=()
for p in gcompris-qt libqt5svg5 tuxpaint xdotool xvfb gcc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((${#need[@]})); then
  SUDO=()
  [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null || exit 2
fi
bench_start "${1:-$root/build}" || exit 2
trap bench_stop EXIT
gcc -O2 -shared -fPIC -o "$bench_work/presents.so" "$here/presents.c" -ldl || exit 2
seconds=${2:-20}
sizes=${3:-1280x720 1920x1080}
rows=${4:-balloons,birds,cards,jigsaw,difference,colouring}
peers=()
[[ "${LUMO_PLAY_PEERS:-1}" == 0 ]] && peers=(--no-peers)
[[ "${LUMO_PLAY_MENU:-1}" == 0 ]] && peers+=(--no-menu)
[[ -n "${LUMO_PLAY_SHOTS:-}" ]] && mkdir -p "$LUMO_PLAY_SHOTS" && peers+=(--shots "$LUMO_PLAY_SHOTS")
for size in $sizes; do
  for cores in ${LUMO_PLAY_CORES:-all 0,1}; do
    python3 "$here/play.py" "$build" --seconds "$seconds" --size "$size" --cores "$cores" --rows "$rows" \
      --presents "$bench_work/presents.so" "${peers[@]}"
    echo
  done
done
