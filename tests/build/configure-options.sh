#!/usr/bin/env bash
# The build's options configure on their own: without the test suite (whose
# files must then not be read at all), and without the test suite and the
# benchmarks.
#   configure-options.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for options in "-DLUMO_BUILD_TESTS=OFF" "-DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF"; do
  rm -rf "$work/build"
  # shellcheck disable=SC2086
  if ! cmake -S "$src" -B "$work/build" -G Ninja $options >"$work/log" 2>&1; then
    echo "FAIL: configuring with $options"
    grep -A4 "CMake Error" "$work/log" | head -20
    status=1
  elif [[ -d "$work/build/tests" ]]; then
    echo "FAIL: with $options the test folders were still read"
    status=1
  else
    echo "ok: $options"
  fi
done
exit $status
