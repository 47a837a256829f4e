#!/usr/bin/env bash
# The children's pages in a real headless browser: Playwright (npm
# playwright-core, installed by scripts/setup-deps.sh into tests/server/browser)
# drives Debian's chromium. Reports of two children and three games go into a
# real content server on loopback serving PACK (the built pack, with the games'
# titles); one more report carries added fields that cannot be read. Then
# reports_browser.mjs opens the list and each child's page and checks what the
# browser built; screenshots go into SHOTS (LUMO_SHOTS_DIR, or a temporary
# folder). Skips (77) where there is no chromium, node or playwright-core.
#
#   reports_browser_test.sh SERVER PACK
set -euo pipefail
server=$1 pack=$2
here="$(cd "$(dirname "$0")" && pwd)"
browser=${LUMO_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[[ -n "$browser" ]] || { echo "no chromium here: skipped"; exit 77; }
command -v node >/dev/null || { echo "no node here: skipped"; exit 77; }
(( $(node -p 'process.versions.node.split(".")[0]') >= 20 )) || { echo "node $(node --version) is older than Playwright needs (20): skipped"; exit 77; }
[[ -d "$here/browser/node_modules/playwright-core" ]] || {
  echo "no playwright-core in $here/browser (scripts/setup-deps.sh installs it): skipped"; exit 77; }
[[ -s "$pack/game-titles.json" ]] || { echo "FAIL: $pack has no game-titles.json" >&2; exit 1; }
source "$here/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$server" "$pack" "$work"
base=$LUMO_SERVER_URL
shots=${LUMO_SHOTS_DIR:-$work/shots}
mkdir -p "$shots"

# The days are counted back from today, so that every report falls in the
# charts' last four weeks whenever the test runs.
day() { date -u -d "-$1 days" +%Y-%m-%d; }
send() {  # child game letter stars answers time ended_at
  curl -sf -o /dev/null "$base/api/performance/save" \
    --data-urlencode data0=999999960 --data-urlencode "data1=$5" --data-urlencode "data2=$6" \
    --data-urlencode data3=9 --data-urlencode data4= --data-urlencode data5= --data-urlencode data6= \
    --data-urlencode data7= --data-urlencode data8= --data-urlencode "data9=$4" --data-urlencode _token=N/A \
    --data-urlencode code=POST --data-urlencode student_id=1 --data-urlencode "player_id=$1" \
    --data-urlencode "game=$2" --data-urlencode "played_on=$3" --data-urlencode app_version=1.0 \
    --data-urlencode "ended_at=$7"
}
# child game letter stars answers time days-ago
while read -r child game letter stars answers time ago; do
  send "$child" "$game" "$letter" "$stars" "$answers" "$time" "$(day "$ago")T10:00:00+01:00"
done <<'TABLE'
101 BeeGame 002 2 ب,ب,ت,ب 01:30 9
101 BeeGame 002 3 ب,ب,ب,ب 02:10 2
101 FrogGame 003 1 ت,ث,ث,ت 04:00 2
101 FrogGame 003 2 ت,ت,ث,ت 03:00 0
101 FrogGame 002 1 ب,ب,ب 01:00 0
202 MoleGame 001 0 ا,ل,ل 01:00 5
202 FrogGame 001 2 ا,ا,ا 00:45 1
TABLE
# Added fields a newer or broken app may send: markup for a game, a letter
# that is no number, a time that is no date, and bytes that are not UTF-8.
send 202 $'<b>Odd</b>Game\xff' 'x9' 3 'ا,ا' 01:00 'yesterday, more or less'
curl -sf -o /dev/null "$base/reports/name" --data-urlencode child=101 --data-urlencode name=سارة

LUMO_CHROMIUM="$browser" NODE_PATH="$here/browser/node_modules" \
  node "$here/reports_browser.mjs" "$base" "$shots" "$here/browser/node_modules/playwright-core/index.mjs"
echo "screenshots in $shots"
