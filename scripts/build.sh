#!/usr/bin/env bash
# Builds everything: installs the Debian packages the build needs
# (scripts/setup-deps.sh, through sudo when not root), configures with Ninja in
# RelWithDebInfo and builds every folder with one job per core.
#
#   scripts/build.sh [BUILD_DIR [TARGET...]]   default: build/ at the top of the
#                                              repository, every target
#
# Safe to run again: packages already there are skipped and the build is
# incremental. LUMO_JOBS overrides the number of parallel jobs (default: nproc);
# LUMO_DIRS (folders, separated by ";") narrows the build while working on a
# few of them.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
TARGETS=("${@:2}")
JOBS="${LUMO_JOBS:-$(nproc)}"

"$ROOT/scripts/setup-deps.sh"

# Without LUMO_DIRS, a build directory narrowed to a few folders earlier goes
# back to building them all.
if [[ -n "${LUMO_DIRS:-}" ]]; then
  dirs=(-D "LUMO_DIRS=$LUMO_DIRS")
else
  dirs=(-U LUMO_DIRS)
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${dirs[@]}"
if ((${#TARGETS[@]})); then
  cmake --build "$BUILD_DIR" -j"$JOBS" --target "${TARGETS[@]}"
else
  cmake --build "$BUILD_DIR" -j"$JOBS"
fi
