#!/usr/bin/env bash
# Renders contact sheets of the sprites through the engine's SVG loader, one
# PNG per sprite group, for eyeballing. PNGs are previews: never commit them.
#   scripts/assets/contact-sheet.sh BUILD_DIR [OUT_DIR] [CELL]
set -euo pipefail
build=${1:?usage: contact-sheet.sh BUILD_DIR [OUT_DIR] [CELL]}
out=${2:-$build/sprite-sheets}
cell=${3:-200}
root=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$build" --target lumo-svg-preview >/dev/null
tool=$(find "$build" -name lumo-svg-preview -type f -perm -u+x | head -1)
mkdir -p "$out"
for dir in "$root"/assets/sprites/*/; do
  group=$(basename "$dir")
  mapfile -t files < <(find "$dir" -name '*.svg' | sort)
  ((${#files[@]})) || continue
  cols=6; c=$cell
  if [[ $group == backgrounds ]]; then cols=2; c=$((cell * 3)); fi
  "$tool" sheet "$out/$group.png" "$c" "$cols" "${files[@]}"
  echo "$out/$group.png"
done
