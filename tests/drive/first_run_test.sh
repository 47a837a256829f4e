#!/usr/bin/env bash
# What a new user meets running the app for the first time:
#   first_run_test.sh APP ROOT
# - scripts/run.sh without a display says what to do and stops at once,
#   before building anything;
# - the desktop app on a machine without a sound card says "playing silently"
#   in one line of its own, and the sound library's error lines stay out of
#   standard error (skipped, 77, where a sound device opens).
set -uo pipefail
app=$1 root=$2
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$(env -u DISPLAY -u WAYLAND_DISPLAY LUMO_DATA_DIR="$work/data" timeout 20 "$root/scripts/run.sh" 2>&1)
rc=$?
if [[ $rc -ne 2 ]]; then echo "run.sh without a display: exit $rc, expected 2"; fail=1; fi
for want in "no display" "scripts/xvfb-run.sh scripts/run.sh" "scripts/screenshots.sh"; do
  grep -qF "$want" <<<"$out" || { echo "run.sh without a display does not say: $want"; fail=1; }
done
if grep -q "cmake\|ninja\|Building" <<<"$out"; then echo "run.sh built before finding there is no display"; fail=1; fi

"$root/scripts/xvfb-run.sh" "$app" --measure 1 --data-dir "$work/app" >"$work/out" 2>"$work/err"
rc=$?
if [[ $rc -eq 77 ]]; then echo "no virtual display"; exit 77; fi
if grep -q "Audio: playing on" "$work/out" "$work/err"; then
  echo "a sound device opened here: nothing to check"
  [[ $fail -eq 0 ]] && exit 77
  exit 1
fi
grep -q "playing silently" "$work/err" || { echo "no \"playing silently\" line"; cat "$work/err"; fail=1; }
if grep -q "^ALSA lib" "$work/err"; then echo "the sound library's lines reach standard error:"; grep "^ALSA lib" "$work/err"; fail=1; fi
exit $fail
