#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from seeds made of the
# shipped and generated files. Any finding (crash, sanitizer report, leak, timeout, memory
# blow-up) fails the run; its input is kept in BUILD/findings/TARGET/. Once the fault is
# fixed, copy that input to tests/fuzz/TARGET/: the tests replay it from then on.
#
#   scripts/fuzz.sh [SECONDS]
#   FUZZ_BUILD_DIR  build folder (default build/fuzz); its corpus/ grows from run to run
#   FUZZ_TARGETS    targets to run, separated by spaces (default: all of fuzz/harness/)
#   FUZZ_JOBS       build jobs (default: the number of processors)
#   SEED_BUILD      a build of the game whose generated art and pack seed the runs and serve
#                   the play target (default: the fuzz build generates its own)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
pipwick_install_deps

SECONDS_EACH=${1:-60}
BUILD=${FUZZ_BUILD_DIR:-build/fuzz}
JOBS=${FUZZ_JOBS:-$(nproc)}
TARGETS=${FUZZ_TARGETS:-$(ls fuzz/harness | sed 's/\.cpp$//')}
case "$SECONDS_EACH" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2;; esac

echo "== Building the fuzzers in $BUILD"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELEASE="-O1" \
  -DPIPWICK_FUZZ=ON -DPIPWICK_SANITIZE=address,undefined -DPIPWICK_BENCH=OFF >/dev/null
build_targets="fuzzers"
if [ -z "${SEED_BUILD:-}" ]; then
  build_targets="fuzzers pack"
  SEED_BUILD=$BUILD
fi
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" --target $build_targets
SEED_BUILD=$(cd "$SEED_BUILD" && pwd)
ART=$SEED_BUILD/res-art

echo "== Seeds"
seeds=$BUILD/seeds
rm -rf "$seeds"
"$BUILD/fuzz/fuzz_seeds" "$seeds"
# The seed patterns of each target, as fuzz/targets/Targets.cpp lists them.
patterns() {
  case "$1" in
    gameconfig) echo "res/gameconfig_EN res/gameconfig_FR" ;;
    levels) echo "res/config" ;;
    bubbles) echo "res/bubbleLogic" ;;
    layout) echo "res/ui/*.ExportJson" ;;
    armature) echo "res/anim/*.ExportJson res/bubbleanim/*.ExportJson" ;;
    particle) echo "res/particle/*.plist" ;;
    sheet) echo "res/sheets/*.json res/anim/*.json" ;;
    font) echo "res/font/*.fnt res/ui/font/*.fnt res/ui/fnt/*.fnt" ;;
    png) echo "res/particle/*.png res/font/*.png res/ui/font/*.png" ;;
  esac
}
for t in $TARGETS; do
  mkdir -p "$seeds/$t"
  for p in $(patterns "$t"); do
    for root in . "$ART"; do
      for f in $root/$p; do
        [ -f "$f" ] && cp "$f" "$seeds/$t/$(echo "${f#"$root"/}" | tr / _)"
      done
    done
  done
  # Inputs that once found a fault seed their target too.
  [ -d "tests/fuzz/$t" ] && cp tests/fuzz/"$t"/* "$seeds/$t/" 2>/dev/null || true
done

export PIPWICK_FUZZ_RES="$SEED_BUILD/resources:$ART:$PWD"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in $TARGETS; do
  corpus=$BUILD/corpus/$t
  findings=$BUILD/findings/$t
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$t for ${SECONDS_EACH}s ($(ls "$seeds/$t" | wc -l) seeds)"
  if ! "$BUILD/fuzz/fuzz_$t" "$corpus" "$seeds/$t" -max_total_time="$SECONDS_EACH" \
      -timeout=25 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$findings/" >"$BUILD/fuzz-$t.log" 2>&1; then
    failed+=("$t")
    tail -n 60 "$BUILD/fuzz-$t.log"
    echo "fuzz_$t found a fault; its input is in $findings/"
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$BUILD/fuzz-$t.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]}"
  exit 1
fi
echo "No findings."
