#!/usr/bin/env bash
# Runs the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer:
# builds everything but the benchmarks in build-asan/ with
# -fsanitize=address,undefined (GCC, RelWithDebInfo, ccache when present),
# then runs ctest there. Any sanitizer report fails its test: UBSan stops at
# the first finding, ASan reports leaks at exit. Leaks that live inside the
# system libraries (SDL's video and audio drivers, D-Bus, fontconfig, Mesa)
# are suppressed by scripts/sanitize.supp, each by the library it comes
# from; a leak in our code is never suppressed there. The drivers SDL loads
# stay loaded to the end (scripts/sanitize-keep-modules.c), so that their
# leaks name their library.
#
#   scripts/sanitize.sh [CTEST_ARGS...]     e.g. scripts/sanitize.sh -R server
#
# LUMO_JOBS sets the build's and ctest's parallel jobs (default 4: the
# instrumented suite needs about three times the memory of the normal one).
# SANITIZE_BUILD overrides the build folder. The last thing printed is ctest's
# summary, and the exit status is ctest's.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SANITIZE_BUILD:-$ROOT/build-asan}"
JOBS="${LUMO_JOBS:-4}"

"$ROOT/scripts/setup-deps.sh"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLUMO_BUILD_BENCH=OFF -U LUMO_DIRS >/dev/null
cmake --build "$BUILD" -j"$JOBS"
cc -shared -fPIC -O2 -o "$BUILD/sanitize-keep-modules.so" "$ROOT/scripts/sanitize-keep-modules.c"

export LD_PRELOAD="$BUILD/sanitize-keep-modules.so${LD_PRELOAD:+:$LD_PRELOAD}"
# (The preload comes before the sanitizer runtime in the library list.)
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:detect_stack_use_after_return=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Servers and drivers the tests start inherit these; the tests' own deadlines
# are real time, so the slower instrumented code only takes longer.
runner=()
if [[ -x "$ROOT/scripts/xvfb-run.sh" ]]; then
  runner=("$ROOT/scripts/xvfb-run.sh")
fi
exec "${runner[@]}" ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 900 "$@"
