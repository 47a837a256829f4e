#!/usr/bin/env bash
# The colouring board's figures, headless and through a desktop window under
# a virtual display.
#   bench/drawing/figures.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
"$build/bench/drawing/drawing_figures"
echo
"$root/scripts/xvfb-run.sh" "$build/bench/drawing/drawing_figures" --desktop
