#!/usr/bin/env bash
# The driver's commands for playing by what the child sees: `tap text` taps the
# control showing a text (and fails like `tap PATH` when none does), `dump`
# tells whether each control is interactable, and the driver answers each
# command at once when another program drives it through a pipe.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${DRIVER_PID:-}" ]] && kill "$DRIVER_PID" 2>/dev/null || true' EXIT
common=(--data-dir "$work/data" --quiet --start MainMenuAndro --probe 127.0.0.1:9 --content http://127.0.0.1:9)

out=$(printf 'frames 2\ntap Canvas/PrivacyPolicy/Panel/Agree\ntap text الحروف\nwait 0.3\nexpect scene Hourouf\ntap text ب\nwait 0.3\nexpect scene MainScene\nexpect pref LinkLettre 002\n' |
      "$drive" "${common[@]}" -) || { echo "tap text did not play the road: $out"; exit 1; }

# A text nothing shows, and a control the privacy popup of a first run covers.
set +e
out=$(printf 'frames 2\ntap text "لا شيء هنا"\ntap text الحروف\nexpect scene MainMenuAndro\n' |
      "$drive" "${common[@]}" --data-dir "$work/first-run" -)
status=$?
set -e
[[ $status -eq 1 ]] || { echo "tap text on nothing: expected status 1, got $status"; exit 1; }
grep -q 'FAIL line 2: tap text "لا شيء هنا"' <<<"$out" || { echo "no report of the missing text: $out"; exit 1; }
grep -q 'Letters is covered by' <<<"$out" || { echo "a covered control was tapped: $out"; exit 1; }
grep -q '4 commands, 2 failed' <<<"$out" || { echo "wrong summary: $out"; exit 1; }

out=$(printf 'frames 2\ndump\n' | "$drive" "${common[@]}" -)
python3 - "$out" <<'PY' || exit 1
import json, sys
text = sys.argv[1]
doc = json.loads(text[text.index("{"):text.rindex("}") + 1])
found = {}
def walk(o):
    if "interactable" in o:
        found[o["name"]] = o["interactable"]
    for c in o.get("children", []):
        walk(c)
for r in doc["objects"]:
    walk(r)
assert found.get("Letters") is True, found
assert "Canvas" not in found, "an object without a control has no interactable"
PY

# Line by line through a pipe: each answer arrives before the next command is written.
coproc DRIVER { "$drive" "${common[@]}" -; }
echo "echo first" >&"${DRIVER[1]}"
IFS= read -r -t 20 reply <&"${DRIVER[0]}" || { echo "no answer to the first command"; exit 1; }
[[ "$reply" == "first" ]] || { echo "unexpected answer: $reply"; exit 1; }
echo "expect scene MainMenuAndro" >&"${DRIVER[1]}"
echo "echo second" >&"${DRIVER[1]}"
IFS= read -r -t 20 reply <&"${DRIVER[0]}" || { echo "no answer to the second command"; exit 1; }
[[ "$reply" == "second" ]] || { echo "unexpected answer: $reply"; exit 1; }
exec {DRIVER[1]}>&-
wait "$DRIVER_PID" || true
echo "driver commands test passed"
