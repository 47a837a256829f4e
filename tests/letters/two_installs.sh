#!/usr/bin/env bash
# Two installations (two data folders) play the bee game against one real
# content server: the server's reports say who played what (two player ids,
# the game, the letter, the version, the end time) and its reports page lists
# two children; then, with the server gone, the first installation's
# progress page shows its own games from the app's play history. Screenshots
# go to LUMO_SHOTS_DIR (or a temporary folder); the reports page is shot with
# chromium where it is installed.
#
#   two_installs.sh SERVER DRIVE PACK
set -euo pipefail
server=$1 drive=$2 pack=$3
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$server" "$pack" "$work" --test-endpoints
base=$LUMO_SERVER_URL
shots=${LUMO_SHOTS_DIR:-$work/shots}
mkdir -p "$shots"

printf 'wait 12.5\nexpect scene MainMenuAndro\n' >"$work/start.drive"
grep -v '^#!' "$here/drive/bee.drive" | sed "s|{SHOTS}|$work|g" >"$work/bee.drive"
for inst in a b; do
  "$drive" --content "$base" --data-dir "$work/data-$inst" --seed 1 --quiet "$work/start.drive"
  "$drive" --content "$base" --data-dir "$work/data-$inst" --seed 1 --quiet --start Hourouf "$work/bee.drive"
done

curl -sf "$base/test/reports" >"$work/reports.json"
python3 - "$work/reports.json" <<'PY'
import json, re, sys
reports = json.load(open(sys.argv[1]))
assert len(reports) == 2, reports
ids = {r["player_id"] for r in reports}
assert len(ids) == 2 and all(i.isdigit() for i in ids), ids
for r in reports:
    assert r["game"] == "BeeGame" and r["played_on"] == "002", r
    assert r["app_version"] and re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d", r["ended_at"]), r
    assert r["data9"] == "2" and r["student_id"] == "1", r  # the thirteen as before
print("reports of two children:", sorted(ids))
PY
# How the progress page names the last game: its title, its letter and the
# day it ended in Arabic words.
ended=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[0]["ended_at"][:10])' "$work/reports.json")
months=(يناير فبراير مارس أبريل مايو يونيو يوليو أغسطس سبتمبر أكتوبر نوفمبر ديسمبر)
last_game="لعبة النحلة، حرف ب، $((10#${ended:8:2})) ${months[$((10#${ended:5:2} - 1))]} ${ended:0:4}"
curl -sf "$base/reports" >"$work/page.html"
[[ $(grep -o 'href="/reports?child=[0-9]*"' "$work/page.html" | sort -u | wc -l) == 2 ]] || { echo "FAIL: not two children on the page" >&2; exit 1; }
if browser=$(command -v chromium || command -v chromium-browser); then
  child=$(grep -o 'href="/reports?child=[0-9]*"' "$work/page.html" | head -1 | sed 's/.*child=\([0-9]*\).*/\1/')
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size=900,1400 --screenshot="$shots/two-installs-reports.png" "$base/reports" >/dev/null 2>&1 || true
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size=900,1800 --screenshot="$shots/two-installs-child.png" "$base/reports?child=$child" >/dev/null 2>&1 || true
fi
stop_content_server

# The server is gone: the first installation's own progress page.
cat >"$work/progress.drive" <<DRIVE
wait 1
tap Canvas/PrivacyPolicy/Panel/Agree
wait 0.2
tap Canvas/Settings
wait 0.2
tap Canvas/ParentPassCode/Panel/Keypad/btn2
tap Canvas/ParentPassCode/Panel/Keypad/btn3
tap Canvas/ParentPassCode/Panel/Keypad/btn6
wait 1
tap Canvas/LumoMenu/Panel/Progress
wait 0.5
expect active Canvas/ChildProgress yes
expect active Canvas/ChildProgress/Panel/Content/Letter2/Best/Full2 yes
expect active Canvas/ChildProgress/Panel/Content/Letter2/Best/Empty3 yes
expect active Canvas/ChildProgress/Panel/Content/Game1 yes
expect text Canvas/ChildProgress/Panel/Content/Game1 $last_game
expect text Canvas/ChildProgress/Panel/Content/Tabs/BeeGame/Label لعبة النحلة
tap Canvas/ChildProgress/Panel/Content/Tabs/BeeGame
wait 0.2
expect active Canvas/ChildProgress/Panel/Content/Letter2/Best/Full2 yes
DRIVE
# A screenshot where there is a display to draw on.
render=()
if [[ -n "${DISPLAY:-}" ]]; then
  render=(--render)
  echo "screenshot $shots/two-installs-app-progress.png" >>"$work/progress.drive"
fi
"$drive" --content http://127.0.0.1:9 --data-dir "$work/data-a" --seed 1 --quiet --start MainMenuAndro "${render[@]}" "$work/progress.drive"
echo "screenshots in $shots"
