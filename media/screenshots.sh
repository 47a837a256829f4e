#!/usr/bin/env bash
# Screenshots of the stories, videos and articles as a child and a parent see
# them, from the scripted driver against the sample content pack.
#   media/screenshots.sh [OUT_DIR] [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/screenshots.sh" media "$@"
shoot() {
  LUMO_VIDEO_BACKEND=desktop LUMO_WEB_BACKEND=desktop "$build/app/lumo-drive" --content "$LUMO_SERVER_URL" --data-dir "$work/data" --seed 1 --quiet "$@" - || status=1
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
shoot --start videohati <<EOF
wait 1
screenshot $out/10-videos-section.png
tap Canvas/Sections/Tales
wait 2
screenshot $out/11-video-list.png
tap Canvas/Gallery/Grid/2
wait 1.5
wait 1
screenshot $out/12-video-player-mid-play.png
tap Canvas/Controls/FullScreen
wait 0.5
screenshot $out/13-video-full-screen.png
key escape
tap Canvas/Back
wait 1
tap Canvas/Back
wait 0.5
tap Canvas/Sections/Live
wait 2
wait 1
screenshot $out/14-live-player.png
EOF

shoot --start Hourouf <<EOF
wait 0.5
tap Canvas/Grid/005
wait 0.5
tap Canvas/Video
wait 2
screenshot $out/20-letter-video.png
EOF
shoot --start videohati <<EOF
wait 1
tap Canvas/Sections/Articles
wait 1.5
screenshot $out/30-article-list.png
tap Canvas/Articles/List/1
wait 1.5
screenshot $out/31-article-web-view.png
EOF
exit $status
