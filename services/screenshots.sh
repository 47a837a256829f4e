#!/usr/bin/env bash
# Screenshots of the services as a child (or a parent) meets them on the
# desktop, from the scripted driver against the sample content pack, with the
# desktop's stand-ins (LUMO_SERVICES=desktop): the main menu with its share,
# chat and review buttons, the share sheet and its "copied" notice, the rating
# popup, the mascot's moods, the house ad counting down and with its close
# button.
#   services/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/screenshots.sh" services "$@"
export LUMO_SERVICES=desktop
"$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet - <<EOF2
wait 14
tap text أوافق
wait 1
screenshot $out/01-main-menu.png
tap Canvas/Share
wait 0.3
screenshot $out/02-share-sheet.png
tap **/Copy
wait 0.3
screenshot $out/03-share-copied.png
wait 2
tap Canvas/ReviewMascot
wait 0.3
screenshot $out/04-rating-popup.png
tap Canvas/RatePopup/Panel/4
wait 0.2
screenshot $out/05-rating-four-stars.png
tap Canvas/RatePopup/Panel/Send
wait 0.5
screenshot $out/06-mascot-happy.png
tap Canvas/ReviewMascot
tap Canvas/RatePopup/Panel/1
tap Canvas/RatePopup/Panel/Send
wait 0.5
screenshot $out/07-mascot-sad.png
tap Canvas/Sections/Letters
wait 1
tap Canvas/Back
wait 1
tap Canvas/Sections/Stories
wait 1
tap Canvas/Back
wait 1
tap Canvas/Sections/Games
wait 1
screenshot $out/08-house-ad-counting-down.png
wait 5
screenshot $out/09-house-ad-close-button.png
tap **/HouseAd/Panel/Close
wait 1
screenshot $out/10-after-the-ad.png
EOF2
echo "screenshots in $out"
