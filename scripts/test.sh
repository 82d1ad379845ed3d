#!/bin/sh
# The test command (CI runs it through .ci/run). Phases, each timed:
#   1. ci preset (warnings are errors): build, then every test (unit, render, e2e, slow).
#   2. asan preset (AddressSanitizer + UBSan): build, then the unit, render and end-to-end tests.
#   3. fuzz preset (clang, libFuzzer + ASan + UBSan): a bounded smoke run of the loader fuzzer
#      (FUZZ_SECONDS, default 60), seeded with the shipped data files; a crash fails the run.
# Every phase runs even when an earlier one failed; the exit status is 1 when any failed.
set -u
cd "$(dirname "$0")/.."
./scripts/deps.sh || exit 1

JOBS=$(nproc 2>/dev/null || echo 2)
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FAILED=""

# phase NAME COMMAND...: runs COMMAND, prints its wall time, remembers a failure.
phase() {
  name=$1
  shift
  echo "== $name"
  start=$(date +%s)
  if "$@"; then status=0; result=ok; else status=1; result=FAILED; FAILED="$FAILED $name"; fi
  echo "== $name: $result in $(( $(date +%s) - start )) s"
  return $status
}

ci_build() { cmake --preset ci && cmake --build --preset ci -j "$JOBS"; }
ci_test() { ctest --preset ci -j "$JOBS"; }
asan_build() { cmake --preset asan && cmake --build --preset asan -j "$JOBS"; }
asan_test() { ctest --preset asan -j "$JOBS" -L '^(unit|e2e|render)$'; }
fuzz_build() { cmake --preset fuzz && cmake --build --preset fuzz -j "$JOBS"; }
fuzz_smoke() {
  corpus=build/fuzz/corpus
  artifacts=build/fuzz/artifacts/
  mkdir -p "$corpus" "$artifacts"
  # The first folder collects new inputs; the others are the read-only seeds.
  ./build/fuzz/tests/fuzz/loader_fuzzer -max_total_time="$FUZZ_SECONDS" -timeout=10 -print_final_stats=1 \
    -dict=tests/fuzz/loader.dict -artifact_prefix="$artifacts" \
    "$corpus" resources/Scenes resources/Physics resources/Materials resources/Animations resources/Characters \
    resources/Props tests/fuzz/seeds tests/fixtures/cli/Scenes
}

phase "ci build" ci_build && phase "ci tests" ci_test
phase "asan build" asan_build && phase "asan tests" asan_test
phase "fuzz build" fuzz_build && phase "fuzz smoke" fuzz_smoke

if [ -n "$FAILED" ]; then
  echo "test command failed:$FAILED"
  exit 1
fi
echo "test command passed"
