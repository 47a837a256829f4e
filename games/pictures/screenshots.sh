#!/usr/bin/env bash
# Screenshots of the picture games as a child sees them, from the scripted
# driver against the sample content pack: the games section, the four
# galleries (with a done mark), each game in play and each end panel, and the
# square jigsaw of older devices.
#   games/pictures/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/screenshots.sh" pictures "$@"
# shoot [DRIVER OPTIONS...] < SCRIPT: one launch on the same device.
shoot() {
  "$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet "$@" - || status=1
}

shoot --start SceneAlaabi <<EOF
wait 1
screenshot $out/01-games-section.png
tap Canvas/Games/Cards
wait 0.3
screenshot $out/02-cards-gallery-filling.png
wait 3
screenshot $out/03-cards-gallery.png
tap Canvas/Gallery/Grid/1
wait 3
screenshot $out/05-cards-opening-show.png
wait 3
tap Card1
tap Card2
wait 0.3
screenshot $out/06-cards-two-turned.png
wait 2.2
tap Card1
tap Card8
wait 1.1
tap Card2
tap Card10
wait 1.1
tap Card3
tap Card7
wait 0.3
screenshot $out/07-cards-pairs-found.png
wait 0.8
tap Card4
tap Card9
wait 1.1
tap Card5
tap Card6
wait 3
screenshot $out/08-cards-result-panel.png
tap Canvas/FinalPanelCard/Panel/Home
wait 2.5
screenshot $out/08b-cards-home-back-in-the-gallery.png
EOF

shoot --start CardssScene <<EOF
wait 2.5
screenshot $out/04-cards-gallery-done-and-surprise.png
tap Canvas/Surprise
wait 1
screenshot $out/04b-cards-surprise-panel.png
EOF

shoot --start PuzzlejigsawScene <<EOF
wait 3
screenshot $out/09-jigsaw-gallery.png
tap Canvas/Gallery/Grid/2
wait 0.5
screenshot $out/10-jigsaw-loading.png
wait 2.5
screenshot $out/11-jigsaw-play.png
drag **/Piece1 **/Slot1 0.4
drag **/Piece2 **/Slot2 0.4
drag **/Piece6 **/Slot6 0.4
press **/Piece11
point 1000 300
wait 0.2
screenshot $out/12-jigsaw-dragging.png
release
$(for k in 3 4 5 7 8 9 10 11 12 13 14 15 16; do printf 'drag **/Piece%d **/Slot%d 0.3\n' $k $k; done)
wait 0.8
screenshot $out/13a-jigsaw-finished-confetti.png
wait 1.2
screenshot $out/13-jigsaw-result-panel.png
EOF

shoot --start PuzzlejigsawScene <<EOF
set pref Androidversion int 1
wait 3
tap Canvas/Gallery/Grid/3
wait 3
screenshot $out/14-jigsaw-square-play.png
EOF

shoot --start DifferenceScene <<EOF
wait 3
screenshot $out/15-difference-gallery.png
tap Canvas/Gallery/Grid/2
wait 1.5
tap Canvas/Picture1/Spot1
tap Canvas/Picture2/Spot4
tap Canvas/Hint
wait 0.2
screenshot $out/16-difference-play.png
tap Canvas/Picture1/Spot2
tap Canvas/Picture1/Spot3
tap Canvas/Picture2/Spot5
wait 0.5
screenshot $out/17-difference-end-panel.png
tap Canvas/FinalDifference/Panel/Done
wait 2.5
screenshot $out/18-difference-gallery-done.png
EOF

shoot --start ColoringScene <<EOF
wait 3
screenshot $out/19-colouring-gallery.png
EOF
exit $status
