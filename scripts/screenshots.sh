#!/usr/bin/env bash
# Screenshots of the shell's screens as a child sees them, from the scripted
# driver against the content server: the sample pack for the road through the
# app, and the start-up test packs for the screens the splash can divert to.
#   scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)
build=${2:-$root/build}
source "$(dirname "$0")/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
status=0

# shoot PACK [DRIVER OPTIONS...] < SCRIPT: one launch of the app on a fresh
# device against a server with PACK.
shoot() {
  local pack=$1
  shift
  stop_content_server
  rm -rf "$work/data"
  start_content_server "$build/server/lumo-content-server" "$pack" "$work"
  # A failed step is reported; the other screens are still taken.
  "$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet "$@" - || status=1
}

shoot "$build/content-pack" <<EOF
wait 2
screenshot $out/01-splash.png
wait 11
screenshot $out/02-privacy-policy.png
tap Canvas/PrivacyPolicy/Panel/Agree
wait 0.5
screenshot $out/03-main-menu.png
tap Canvas/Settings
wait 0.5
screenshot $out/04-parental-gate.png
tap Canvas/ParentPassCode/Panel/Keypad/btn2
tap Canvas/ParentPassCode/Panel/Keypad/btn3
tap Canvas/ParentPassCode/Panel/Keypad/btn6
wait 1
screenshot $out/05-settings.png
tap Canvas/LumoMenu/Panel/Privacy
wait 0.5
screenshot $out/05b-settings-privacy.png
tap Canvas/PrivacyPolicy/Panel/Agree
tap Canvas/LumoMenu/Panel/Progress
wait 0.5
screenshot $out/05c-settings-progress.png
key escape
tap Canvas/LumoMenu/Panel/StartAgain
wait 0.5
screenshot $out/05d-settings-start-again.png
tap Canvas/StartAgainConfirm/Panel/Yes
wait 0.5
screenshot $out/05e-settings-started-again.png
tap Canvas/LumoMenu/Panel/Close
tap Canvas/Volume
wait 0.5
screenshot $out/06-volume.png
tap Canvas/VolumePanel/Panel/MuteOff
wait 0.2
screenshot $out/06b-volume-muted.png
tap Canvas/VolumePanel/Panel/MuteOn
tap Canvas/VolumePanel/Panel/Close
tap Canvas/Sections/Letters
wait 0.5
screenshot $out/07-letters.png
tap Canvas/Grid/007
wait 0.5
screenshot $out/08-letter-page.png
tap Canvas/Left
wait 0.5
screenshot $out/08b-letter-page-more-games.png
tap Canvas/Video
wait 0.5
screenshot $out/08c-video-panel.png
key escape
tap Canvas/Trace
wait 0.5
tap Canvas/lettrePanel/L007/Box/W0
tap Canvas/lettrePanel/L007/Box/W1
tap Canvas/lettrePanel/L007/Box/W2
tap Canvas/lettrePanel/L007/Box/W3
screenshot $out/09-tracing.png
tap Canvas/lettrePanel/Table
wait 0.5
screenshot $out/10-letter-table.png
tap Canvas/TablePanel/Grid/001
wait 0.3
tap Canvas/lettrePanel/L001/Box/W0
tap Canvas/lettrePanel/L001/Box/W1
tap Canvas/lettrePanel/L001/Box/W2
tap Canvas/lettrePanel/L001/Box/W3
tap Canvas/lettrePanel/L001/Box/W4
tap Canvas/lettrePanel/L001/Box/W5
wait 1
screenshot $out/11-tracing-done.png
EOF

# A section built elsewhere: the "coming soon" screen.
shoot "$build/content-pack" --start SceneAlaabi <<EOF
wait 0.5
screenshot $out/12-coming-soon.png
EOF

# The screens the splash diverts to, and the notice of a switched-off scene.
shoot "$build/content-pack" --probe 127.0.0.1:9 <<EOF
wait 1
screenshot $out/13-no-internet.png
EOF
shoot "$root/tests/packs/shell-update-required" <<EOF
wait 3
screenshot $out/14-new-update.png
EOF
shoot "$root/tests/packs/shell-scene-disabled" <<EOF
wait 13
screenshot $out/15-scene-disabled.png
EOF
shoot "$root/tests/packs/shell-sections-disabled" --start SceneAlaabi <<EOF
wait 1
screenshot $out/16-section-disabled.png
EOF
ls "$out"
exit $status
