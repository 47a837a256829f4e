#!/usr/bin/env bash
# Screenshots of the stories, videos and articles as a child and a parent see
# them, from the scripted driver against the sample content pack.
#   media/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/screenshots/media}" && cd "${1:-$root/build/screenshots/media}" && pwd)
build=${2:-$root/build}
source "$root/scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$work"
status=0
shoot() {
  "$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet "$@" - || status=1
}

shoot --start StoryScene <<EOF
wait 2
screenshot $out/01-story-gallery.png
tap Canvas/Gallery/Grid/2
wait 2
wait 2
screenshot $out/02-story-loading.png
wait 4
screenshot $out/03-story-page1.png
tap Canvas/Controls/Buttonsgame/NextPage
tap Canvas/Controls/Buttonsgame/NextPage
tap Canvas/Controls/Buttonsgame/NextPage
wait 25
tap Canvas/Controls/Buttonsgame/NextPage
wait 1
screenshot $out/04-story-last-page.png
tap Canvas/Controls/Buttonsfinish/Finish
wait 2.5
screenshot $out/05-story-result.png
tap Canvas/FinalPanelStroy/Panel/Home
wait 2
screenshot $out/06-story-gallery-done.png
EOF
exit $status
