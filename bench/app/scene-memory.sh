#!/usr/bin/env bash
# The per-scene memory budget: peak memory of every scene the app registers,
# started on its own, headless (the driver) and as the desktop app under a
# virtual display, beside a budget. New scenes are measured as soon as they
# are registered. Prints one line per scene and exits 1 when one is over.
#   bench/app/scene-memory.sh [BUILD_DIR] [SCENE...]
# LUMO_MEMORY_BUDGET_MIB (default 142: 0.6 x GCompris's 237 MiB on its menu,
# the issue's figure) bounds the desktop app; LUMO_HEADLESS_BUDGET_MIB
# (default 48: no GL stack, no uploads) the driver. LUMO_SCENE_SECONDS (default 8) is how long each
# scene runs; LUMO_DESKTOP=0 skips the desktop runs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
bench_start "${1:-$root/build}" || exit 2
trap bench_stop EXIT
shift || true
budget=${LUMO_MEMORY_BUDGET_MIB:-142}
hbudget=${LUMO_HEADLESS_BUDGET_MIB:-48}
secs=${LUMO_SCENE_SECONDS:-8}
scenes=("$@")
((${#scenes[@]})) || mapfile -t scenes < <("$build/app/lumo" --list-scenes)
over=0
printf '%-22s %14s %14s\n' scene "headless MiB" "desktop MiB"
for s in "${scenes[@]}"; do
  d=$(fresh_data)
  set_prefs "$d" "PPolices int 1"  # the privacy note once agreed, as for a returning child
  h=$(headless_peak "$d" "$s" "$secs")
  mark=""
  (($(echo "$h > $hbudget" | bc))) && { mark=" OVER(headless)"; over=1; }
  m=-
  if [[ "${LUMO_DESKTOP:-1}" != 0 ]]; then
    d=$(fresh_data)
    set_prefs "$d" "PPolices int 1"
    m=$(desktop_run "$d" "$secs" --start "$s" | sed -n 's/^peak memory: \([0-9.]*\).*/\1/p')
    m=${m:-none}
    if [[ "$m" == none ]] || (($(echo "$m > $budget" | bc))); then mark="$mark OVER(desktop)"; over=1; fi
  fi
  printf '%-22s %14s %14s%s\n' "$s" "$h" "$m" "$mark"
done
echo "budget: desktop $budget MiB, headless $hbudget MiB"
exit $over
