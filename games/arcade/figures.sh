#!/usr/bin/env bash
# Figures of the arcade scenes as the desktop app runs them under a virtual
# display, each started on its own with a set in the preference store as its
# menu would leave it: the peak memory and the CPU of the last 5 s of a run
# (lumo --measure), that CPU spread over the 60 frames a second the app runs,
# and how many of those frames were drawn (an unchanged frame is kept).
#   games/arcade/figures.sh [BUILD_DIR] [SECONDS]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/bench/app/lib.sh"
bench_start "${1:-$root/build}" || exit 2
trap bench_stop EXIT
secs=${2:-10}
train="TrueLettres string القطة تشرب الحليب،تشرق الشمس في الصباح،الولد يلعب بالكرة"
mole="TrueLettres string م"
moles="AllLettres string ا،ط،م،مـ،هـ،طـ،ـثـ،ـمـ،ـا،ـا،ـم،ـه"
printf '%-14s %10s %12s %16s %14s\n' scene "peak MiB" "CPU (cores)" "CPU ms a frame" "frames drawn"
for s in SceneKalimat TrainGame MoleMenu MoleGame Snk; do
  d=$(fresh_data)
  set_prefs "$d" "PPolices int 1" "$train" "AllLettres string الكرة،القمر،السمكة" >/dev/null
  [[ $s == MoleGame ]] && set_prefs "$d" "PPolices int 1" "$mole" "$moles"
  out=$(desktop_run "$d" "$secs" --start "$s")
  peak=$(sed -n 's/^peak memory: \([0-9.]*\).*/\1/p' <<<"$out")
  cpu=$(sed -n 's/^idle CPU: \([0-9.e-]*\).*/\1/p' <<<"$out")
  fps=60  # the app paces its frames at 60 a second
  drawn=$(sed -n 's/.*(\S*, \([0-9]*\) frames drawn.*/\1/p' <<<"$out")
  per=$(python3 -c 'import sys
c, f = sys.argv[1], sys.argv[2]
print("%.2f" % (float(c) * 1000 / float(f)) if c and f else "-")' "${cpu:-}" "${fps:-60}")
  printf '%-14s %10s %12s %16s %14s\n' "$s" "${peak:-none}" "${cpu:-none}" "$per" "${drawn:-?} in 5 s"
  [[ -n "${LUMO_FIGURES_RAW:-}" ]] && echo "$out"
done
