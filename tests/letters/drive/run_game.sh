#!/usr/bin/env bash
# Plays a letter game from a driver script against the real content server
# and checks the report the server stored.
#
#   run_game.sh SERVER DRIVE PACK SCRIPT
#
# Starts SERVER (lumo-content-server) on a free port with PACK and its test
# endpoints, runs DRIVE (lumo-drive) on SCRIPT, then reads the server's stored
# reports. "{SHOTS}" in the script is the folder for its screenshots:
# $LUMO_SHOTS_DIR, or a temporary folder. Lines at the top of the script
# starting with "#!" say what to check:
#   #! args ARGS...          extra driver options
#   #! reports N             the server stored exactly N reports
#   #! report FIELD VALUE    the last stored report has FIELD = VALUE (the rest of
#                            the line; "" for an empty text)
#   #! report FIELD ~ REGEX  ... a value matching REGEX
set -euo pipefail
server=$1 drive=$2 pack=$3 script=$4

source "$(dirname "$0")/../../../scripts/lib/content-server.sh"
work=$(mktemp -d)
cleanup() {
  stop_content_server
  rm -rf "$work"
}
trap cleanup EXIT
start_content_server "$server" "$pack" "$work" --test-endpoints
base=$LUMO_SERVER_URL

args=()
while read -r line; do
  case "$line" in
    "#! args "*) read -r -a extra <<<"${line#\#! args }"; args+=("${extra[@]}") ;;
  esac
done < <(grep '^#!' "$script" || true)

shots=${LUMO_SHOTS_DIR:-$work/shots}
mkdir -p "$shots"
sed "s|{SHOTS}|$shots|g" "$script" >"$work/script.drive"

status=0
echo "== $(basename "$script")"
"$drive" --content "$base" --data-dir "$work/data" --seed 1 --quiet "${args[@]}" "$work/script.drive" || status=1

curl -s "$base/test/reports" >"$work/reports.json"
grep '^#! report' "$script" >"$work/checks" || true
python3 - "$work/reports.json" "$work/checks" <<'PY' || status=1
import json, re, sys
reports = json.load(open(sys.argv[1], encoding="utf-8"))
failed = False
for line in open(sys.argv[2], encoding="utf-8").read().splitlines():
    words = line.split(" ", 3)
    if words[1] == "reports":
        if len(reports) != int(words[2]):
            print(f"FAIL {line.strip()}: the server stored {len(reports)} reports")
            failed = True
        continue
    field, want = words[2], (words[3] if len(words) > 3 else "")
    if not reports:
        print(f"FAIL {line.strip()}: the server stored no report")
        failed = True
        continue
    got = reports[-1].get(field)
    if want.startswith("~ "):
        ok = got is not None and re.fullmatch(want[2:], got) is not None
    else:
        ok = got == ("" if want == '""' else want)
    if not ok:
        print(f"FAIL {line.strip()}: found {json.dumps(got, ensure_ascii=False)}")
        failed = True
sys.exit(1 if failed else 0)
PY
exit $status
