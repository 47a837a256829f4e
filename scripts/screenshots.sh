#!/usr/bin/env bash
# Screenshots of the shell's screens as a child sees them, from the scripted
# driver against the content server with the sample pack.
#   scripts/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)
build=${2:-$root/build}
source "$(dirname "$0")/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$work"
base=$LUMO_SERVER_URL
"$build/app/lumo-drive" --content "$base" --data-dir "$work/data" --seed 1 --quiet - <<EOF2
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
tap Canvas/LumoMenu/Panel/Close
tap Canvas/Volume
wait 0.5
screenshot $out/06-volume.png
tap Canvas/VolumePanel/Panel/Close
tap Canvas/Sections/Letters
wait 0.5
screenshot $out/07-letters.png
tap Canvas/Grid/007
wait 0.5
screenshot $out/08-letter-page.png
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
EOF2
ls "$out"
