#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a bounded
# time on a seed corpus made from the sample pack, then prints how many
# inputs each ran and what it found. A check, not a unit test: it is not part
# of scripts/test.sh.
#
#   fuzz/run.sh [SECONDS]        60 seconds per target by default
#
# FUZZ_TARGETS (names separated by spaces) runs only some of them; LUMO_JOBS
# sets the build's parallel jobs. Findings (the input that crashed, with the
# sanitizer's report in the log) go to build-fuzz/findings/; the exit status
# is 1 when there is one. The corpus each run grows is kept in
# build-fuzz/corpus/ and seeds the next run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="$ROOT/build-fuzz"
JOBS="${LUMO_JOBS:-$(nproc)}"
ALL_TARGETS=(fuzz_records fuzz_formats fuzz_player_id fuzz_remote_settings fuzz_reports fuzz_routes fuzz_form)
read -r -a TARGETS <<<"${FUZZ_TARGETS:-${ALL_TARGETS[*]}}"

LUMO_FUZZ_TOOLS=1 "$ROOT/scripts/setup-deps.sh"

mkdir -p "$BUILD"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DLUMO_DIRS="engine;content;server;fuzz" -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j"$JOBS" --target "${TARGETS[@]}"

# The seeds come from the sample pack of the normal build, or a fresh one.
pack="$ROOT/build/content-pack"
if [[ ! -f $pack/settings.json ]]; then
  pack="$BUILD/content-pack"
  python3 "$ROOT/content-pack/generate.py" --out "$pack"
fi
python3 "$ROOT/fuzz/make_seeds.py" "$pack" "$ROOT/tests/packs/basic" "$BUILD/seeds"

mkdir -p "$BUILD/findings" "$BUILD/logs"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
found=0
rows=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus"
  log="$BUILD/logs/$t.log"
  echo "== $t (${SECONDS_EACH}s)"
  status=0
  "$BUILD/fuzz/$t" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$BUILD/findings/$t-" "$corpus" "$BUILD/seeds/$t" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  units=$(ls "$corpus" | wc -l)
  what="nothing"
  if ((status != 0)); then
    found=1
    what=$(grep -m1 -E "ERROR: (AddressSanitizer|libFuzzer)|runtime error:|deadly signal|SUMMARY:" "$log" || echo "exit $status")
    what="${what:0:160} (see $log)"
  fi
  rows+=("$(printf '%-22s %12s %10s %8s  %s' "$t" "${execs:-?}" "${rate:-?}" "$units" "$what")")
done

echo
printf '%-22s %12s %10s %8s  %s\n' "target" "executions" "exec/s" "corpus" "found"
for r in "${rows[@]}"; do echo "$r"; done
exit $found
