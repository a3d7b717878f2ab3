#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang and libFuzzer into
# build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each one for a while on its seed
# corpus. Fails when any target crashes or breaks a property; the input that
# did it is left in <build dir>/crashes/.
# Usage: scripts/fuzz.sh [seconds per target] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-20}
shift || true
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
ROOT=$PWD

cmake -S tests/fuzz -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$#" -gt 0 ]; then
  TARGETS=("$@")
else
  mapfile -t TARGETS < <(cd tests/fuzz/corpus && ls)
fi
# One job at a time unless told otherwise (FUZZ_PARALLEL): the build
# machines are shared.
cmake --build "$BUILD_DIR" --parallel "${FUZZ_PARALLEL:-1}" --target "${TARGETS[@]}"

# The logger and the settings write under these; keep them out of the user's.
SANDBOX=$(mktemp -d /tmp/quarnix-fuzz.XXXXXX)
trap 'rm -rf "$SANDBOX"' EXIT
export HOME=$SANDBOX TMPDIR=$SANDBOX XDG_CONFIG_HOME=$SANDBOX/config XDG_DATA_HOME=$SANDBOX/data QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

mkdir -p "$BUILD_DIR/crashes"
failed=()
for t in "${TARGETS[@]}"; do
  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  work="$BUILD_DIR/corpus/$t"
  mkdir -p "$work"
  echo "fuzz: $t for ${SECONDS_PER_TARGET}s"
  if ! "$BUILD_DIR/$t" "$work" "$ROOT/tests/fuzz/corpus/$t" \
      -max_total_time="$SECONDS_PER_TARGET" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -artifact_prefix="$BUILD_DIR/crashes/$t-" -print_final_stats=0 >"$BUILD_DIR/$t.log" 2>&1; then
    echo "fuzz: $t FAILED; the tail of $BUILD_DIR/$t.log:"
    tail -n 40 "$BUILD_DIR/$t.log"
    failed+=("$t")
  else
    grep -E '^Done [0-9]+ runs' "$BUILD_DIR/$t.log" | tail -n 1 || true
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: all ${#TARGETS[@]} targets ran ${SECONDS_PER_TARGET}s without a finding"
