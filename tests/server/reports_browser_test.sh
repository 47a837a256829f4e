#!/usr/bin/env bash
# The children's pages in a real browser (Debian's chromium, headless):
# reports of two children and three games go into a real content server on
# loopback, then the browser opens the list and each child's page. Checks the
# DOM the browser built (the list, the letter grid, the per-day bars) and
# takes a screenshot of each page into SHOTS (LUMO_SHOTS_DIR, or a temporary
# folder). Skips (77) where no chromium is installed.
#
#   reports_browser_test.sh SERVER PACK
set -euo pipefail
server=$1 pack=$2
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n "$browser" ]] || { echo "no chromium here: skipped"; exit 77; }
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$server" "$pack" "$work"
base=$LUMO_SERVER_URL
shots=${LUMO_SHOTS_DIR:-$work/shots}
mkdir -p "$shots"

# child game letter stars answers ended_at
while read -r child game letter stars answers ended; do
  curl -sf -o /dev/null "$base/api/performance/save" \
    --data-urlencode data0=999999960 --data-urlencode "data1=$answers" --data-urlencode data2=01:30 \
    --data-urlencode data3=9 --data-urlencode data4= --data-urlencode data5= --data-urlencode data6= \
    --data-urlencode data7= --data-urlencode data8= --data-urlencode "data9=$stars" --data-urlencode _token=N/A \
    --data-urlencode code=POST --data-urlencode student_id=1 --data-urlencode "player_id=$child" \
    --data-urlencode "game=$game" --data-urlencode "played_on=$letter" --data-urlencode app_version=1.0 \
    --data-urlencode "ended_at=$ended"
done <<'TABLE'
101 BeeGame 002 2 ب,ب,ت,ب 2027-01-02T10:00:00+01:00
101 BeeGame 002 3 ب,ب,ب,ب 2027-01-03T10:00:00+01:00
101 SceneFrog 003 1 ت,ث,ث,ت 2027-01-03T11:00:00+01:00
202 Mole 001 0 ا,ل,ل 2027-01-04T09:00:00+01:00
202 SceneFrog 001 2 ا,ا,ا 2027-01-04T09:30:00+01:00
TABLE
curl -sf -o /dev/null "$base/reports/name" --data-urlencode child=101 --data-urlencode name=سارة

fail=0
check() {  # FILE TEXT WHAT
  if ! grep -qF -- "$2" "$1"; then echo "FAIL: $3" >&2; fail=1; fi
}
open_page() {  # PATH NAME
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --dump-dom "$base/$1" >"$work/$2.html" 2>/dev/null
  "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size=900,1800 --screenshot="$shots/$2.png" "$base/$1" >/dev/null 2>&1
  [[ -s "$shots/$2.png" ]] || { echo "FAIL: no screenshot of $1" >&2; fail=1; }
}
open_page reports children
check "$work/children.html" '<a href="/reports?child=101">سارة</a>' "the named child in the list"
check "$work/children.html" '<a href="/reports?child=202">طفل رقم 202</a>' "the other child in the list"
open_page "reports?child=101" child-101
check "$work/child-101.html" '<div class="letter played"><b>ب</b><div class="stars" title="أفضل">★★★</div><div class="stars" title="آخر">★★★</div><small>2 مرة</small>' "ب in the grid of 101"
check "$work/child-101.html" '<div class="letter"><b>ا</b><small class="none">لم يُلعب بعد</small>' "ا not played by 101"
check "$work/child-101.html" '<td>2027-01-03</td><td><span class="bar " style="width:160px"></span> 2</td>' "two games on 3 January"
open_page "reports?child=202" child-202
check "$work/child-202.html" '<div class="letter played"><b>ا</b><div class="stars" title="أفضل">★★☆</div><div class="stars" title="آخر">★★☆</div><small>2 مرة</small>' "ا in the grid of 202"
check "$work/child-202.html" '<td>Mole</td>' "the mole for 202"
if grep -qF 'BeeGame' "$work/child-202.html"; then echo "FAIL: 101's game on 202's page" >&2; fail=1; fi
echo "screenshots in $shots"
exit $fail
