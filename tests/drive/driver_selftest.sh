#!/usr/bin/env bash
# The driver itself: a failed expectation is printed with what was found and
# the run ends with status 1; a clean script ends with 0; paths with "**/"
# match at any depth; an unknown command counts as a failure.
set -euo pipefail
drive=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--data-dir "$work/data" --quiet --start MainMenuAndro --probe 127.0.0.1:9 --content http://127.0.0.1:9)

out=$(printf 'frames 2\nexpect scene MainMenuAndro\nexpect text **/Sections/Letters/Label الحروف\nexpect active **/Grid no\n' |
      "$drive" "${common[@]}" -) || { echo "a clean script failed: $out"; exit 1; }

set +e
out=$(printf 'frames 2\nexpect scene Hourouf\nfly away\nexpect text **/Sections/Letters/Label الكلمات\n' | "$drive" "${common[@]}" -)
status=$?
set -e
[[ $status -eq 1 ]] || { echo "expected status 1, got $status"; exit 1; }
grep -q 'FAIL line 2: expect scene Hourouf' <<<"$out" || { echo "no report of line 2: $out"; exit 1; }
grep -q 'found: MainMenuAndro' <<<"$out" || { echo "no found value: $out"; exit 1; }
grep -q "FAIL line 3: fly away" <<<"$out" || { echo "unknown command not reported: $out"; exit 1; }
grep -q 'found: "الحروف"' <<<"$out" || { echo "label mismatch not reported: $out"; exit 1; }
grep -q '4 commands, 3 failed' <<<"$out" || { echo "wrong summary: $out"; exit 1; }
echo "driver self-test passed"
