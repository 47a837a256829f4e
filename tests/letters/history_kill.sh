#!/usr/bin/env bash
# Kills the app with SIGKILL at random moments around a game's end, while it
# keeps the report and records the game in its own play history (the
# grown-ups' progress page reads it), again and again on one data folder;
# after each kill reads the history from the preference store the kill left.
# Each time the history must still be a readable list that holds every entry
# it held before, in order, plus at most the one game whose end the kill cut
# short. At the end the app starts once more and must read the same history
# without a complaint.
#
#   history_kill.sh SERVER DRIVE PACK [KILLS]        KILLS: 40 by default
#
# The kills fall from 60 ms before the report is kept (which the history's
# entry follows in the same frame) to 30 ms after the game's end, as a first
# run measures them on this machine (HISTORY_KILL_FROM_MS, HISTORY_KILL_TO_MS
# override). Prints the figures; exits 1 on a history lost, cut, reordered
# or unreadable.
set -euo pipefail
server=$1 drive=$2 pack=$3 kills=${4:-40}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$server" "$pack" "$work" --test-endpoints
base=$LUMO_SERVER_URL
grep -v '^screenshot' "$here/drive/bee.drive" >"$work/game.drive"
data="$work/data"

# The history as the store holds it, read from a copy of the store's files
# (so that reading it changes nothing): one JSON line, or "unreadable: why".
history() {
  python3 - "$data" "$work/copy" <<'PY'
import json, os, shutil, sqlite3, sys
data, copy = sys.argv[1:3]
shutil.rmtree(copy, ignore_errors=True)
os.makedirs(copy)
for suffix in ("", "-wal"):
    if os.path.exists(f"{data}/prefs.db{suffix}"):
        shutil.copy(f"{data}/prefs.db{suffix}", f"{copy}/prefs.db{suffix}")
try:
    db = sqlite3.connect(f"{copy}/prefs.db")
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
        raise ValueError("the store fails its integrity check")
    row = db.execute("SELECT type, value FROM prefs WHERE key = 'PlayHistory'").fetchone()
    if row is None:
        print("[]")
    else:
        if row[0] != 0:
            raise ValueError(f"PlayHistory has type {row[0]}")
        value = json.loads(bytes(row[1]).decode("utf-8"))
        if not isinstance(value, list):
            raise ValueError("PlayHistory is not a list")
        print(json.dumps(value, ensure_ascii=False))
except Exception as e:
    print(f"unreadable: {e}")
PY
}

# When, on this machine, the report is kept and the game ends.
times=$(python3 "$here/game_end_times.py" "$work/first.log" "$drive" --content "$base" --data-dir "$data" --seed 1 \
  --start Hourouf "$work/game.drive")
read -r kept_ms whole_ms <<<"$times"
from=${HISTORY_KILL_FROM_MS:-$((kept_ms > 60 ? kept_ms - 60 : 0))}
to=${HISTORY_KILL_TO_MS:-$((whole_ms + 30))}
((to > from)) || to=$((from + 1))
before=$(history)
[[ "$before" == \[* ]] || { echo "FAIL: after a whole game the history is $before" >&2; exit 1; }

grew=0 same=0 cut_short=0 bad=0
for ((k = 1; k <= kills; k++)); do
  delay=$((from + RANDOM % (to - from)))
  "$drive" --content "$base" --data-dir "$data" --seed 1 --start Hourouf "$work/game.drive" \
    >/dev/null 2>"$work/run.log" &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  after=$(history)
  kept=0
  grep -q "kept until the server confirms it" "$work/run.log" && kept=1
  verdict=$(python3 - "$before" "$after" "$kept" <<'PY'
import json, sys
before, after, kept = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
if not after.startswith("["):
    print("bad", after); sys.exit()
b, a = json.loads(before), json.loads(after)
# The history is bounded: past its capacity the oldest goes, so compare the ends.
if a == b:
    print("cut" if kept else "same")
elif len(a) >= 1 and a[:-1] == b[len(b) - len(a) + 1:] and kept:
    print("grew")
else:
    print("bad", f"{len(b)} entries before, {len(a)} after: {after[-300:]}")
PY
)
  case $verdict in
    grew) grew=$((grew + 1)); before=$after ;;
    same) same=$((same + 1)) ;;
    cut) cut_short=$((cut_short + 1)) ;;
    *) bad=$((bad + 1)); echo "FAIL: kill $k at $delay ms: ${verdict#bad }" >&2 ;;
  esac
done

# The app starts again on what the kills left and reads the same history.
printf 'wait 1\nexpect nolog The play history is not readable\n' >"$work/restart.drive"
restart_ok=1
"$drive" --content "$base" --data-dir "$data" --seed 1 --start Hourouf "$work/restart.drive" \
  >/dev/null 2>"$work/restart.log" || restart_ok=0
[[ "$(history)" == "$before" ]] || { echo "FAIL: the history changed on a restart" >&2; restart_ok=0; }
entries=$(python3 -c 'import json,sys; print(len(json.loads(sys.argv[1])))' "$before")
echo "kills: $kills (SIGKILL $from-$to ms after the start; the report kept at about $kept_ms ms, the game over at $whole_ms ms)"
echo "kills after which the history held one game more: $grew"
echo "kills after the report was kept whose game the history did not hold yet (the one in flight): $cut_short"
echo "kills before the game's end was recorded: $same"
echo "histories lost, cut, reordered or unreadable: $bad; entries at the end: $entries; restart read it: $restart_ok"
((bad == 0 && restart_ok == 1))
