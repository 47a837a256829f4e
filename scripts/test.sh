#!/usr/bin/env bash
# Runs every test: builds (scripts/build.sh, which also installs the packages),
# then runs ctest in build/. Tests that need the content server start their
# own; screenshot tests get a virtual display from scripts/xvfb-run.sh when
# that script is there. The last thing printed is ctest's summary, and the
# exit status is ctest's.
#
#   scripts/test.sh
#
# LUMO_JOBS overrides the number of parallel jobs (default: nproc).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$ROOT/build"
JOBS="${LUMO_JOBS:-$(nproc)}"

"$ROOT/scripts/build.sh" "$BUILD_DIR"

runner=()
if [[ -x "$ROOT/scripts/xvfb-run.sh" ]]; then
  runner=("$ROOT/scripts/xvfb-run.sh")
fi
exec "${runner[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$JOBS"
