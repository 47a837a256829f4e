#!/usr/bin/env bash
# Screenshots of the colouring board as a child sees it, from the scripted
# driver against the sample content pack: the board with a coloured picture
# and many strokes (whole board, zoomed in, panned, zoomed out again), the
# magnifier while a stroke is drawn, each
# tool's panel, the clear dialog, the picture-file controls and "my drawings".
#   drawing/screenshots.sh [OUT_DIR] [BUILD_DIR] [DRIVER OPTIONS...]
# --render among the driver options draws through a real window (run it under
# scripts/xvfb-run.sh) instead of the offscreen software renderer.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/screenshots.sh" drawing "$@"
shift $(( $# < 2 ? $# : 2 ))
shoot() {
  "$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet "$@" - || status=1
}

# Strokes across the picture: wandering lines in every colour and thickness,
# the same on every run.
strokes() {
  awk -v n="$1" 'BEGIN {
    srand(7);
    split("Red Orange Yellow LightGreen Green Teal Sky Blue Purple Pink Brown Peach Black", c, " ");
    for (i = 0; i < n; i++) {
      if (i % 9 == 0) printf "tap **/%s\n", c[1 + int(rand() * 13)];
      if (i % 23 == 0) printf "tap **/Thickness%d\n", 1 + int(rand() * 4);
      x1 = 330 + rand() * 1260; y1 = 200 + rand() * 680;
      x2 = x1 + (rand() - 0.5) * 500; y2 = y1 + (rand() - 0.5) * 400;
      if (x2 < 320) x2 = 320; if (x2 > 1600) x2 = 1600; if (y2 < 190) y2 = 190; if (y2 > 890) y2 = 890;
      printf "drag %d %d %d %d 0.25\n", x1, y1, x2, y2;
    }
  }'
}

shoot --start ColoringScene "$@" <<EOF
wait 3
tap Canvas/Gallery/Grid/1
wait 1.5
screenshot $out/01-board-picture.png
tap **/Bucket
tap **/Sky
tap 320 220
tap **/Yellow
tap 960 540
wait 1
tap **/Pencil
$(strokes 120)
tap **/Stamps
tap **/Star
tap 1500 250
tap **/Heart
tap 420 780
tap **/Crayon
tap **/Red
drag 300 860 1600 860 1.0
tap **/Brush
drag 400 300 1500 400 1.0
wait 1
screenshot $out/02-board-many-strokes.png
tap **/Pencil
tap **/Red
press 640 560
point 680 575
point 720 585
point 760 590
point 800 588
point 830 580
screenshot $out/02b-board-magnifier-mid-stroke.png
release
press **/ZoomIn
wait 0.8
release
wait 3
screenshot $out/03-board-zoomed-in.png
tap **/Hand
drag 900 500 1300 700 0.5
wait 3
screenshot $out/04-board-zoomed-in-panned.png
tap **/Pencil
tap **/Purple
drag 800 400 1100 650 0.4
wait 0.5
screenshot $out/05-board-zoomed-in-stroke.png
tap **/ZoomReset
wait 3
screenshot $out/06-board-zoomed-out.png
tap **/Undo
tap **/Undo
tap **/Undo
wait 1
screenshot $out/07-board-three-undos.png
tap **/Redo
wait 1
screenshot $out/08-board-redo.png
tap **/Crayon
wait 0.3
screenshot $out/09-tools-crayons.png
tap **/Brush
wait 0.3
screenshot $out/10-tools-brush.png
tap **/Bucket
wait 0.3
screenshot $out/11-tools-pots.png
tap **/Stamps
wait 0.3
screenshot $out/12-tools-stamps.png
tap **/Trash
wait 0.5
screenshot $out/13-clear-dialog.png
tap **/TrashNo
tap **/PictureFile
wait 0.3
screenshot $out/13b-picture-file.png
tap **/KeepPicture
wait 1
screenshot $out/13c-picture-kept.png
tap **/PictureFileClose
tap **/SaveDrawing
wait 2
screenshot $out/14-saved.png
tap **/MyDrawings
wait 1
screenshot $out/15-my-drawings.png
EOF
exit $status
