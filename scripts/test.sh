#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [--sanitize] [ctest args...]
#   --sanitize  builds with AddressSanitizer and UndefinedBehaviorSanitizer into
#               build-sanitize/ (or $BUILD_DIR) and runs the suite there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ "${1:-}" = "--sanitize" ]; then
  shift
  BUILD_DIR=${BUILD_DIR:-build-sanitize}
  # No optimisation and line tables only: enough for readable reports at a
  # fraction of the compile time. One flavour and no benchmarks; the plain
  # build covers those.
  CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1"
    -DQUARNIX_ALL_FLAVOURS=OFF -DQUARNIX_BENCH=OFF -DQUARNIX_SANITIZE=ON)
  # Tests registered by quarnix_add_test get these from CMake; anything else
  # started by CTest (the end-to-end script and its driver) inherits them.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1:check_initialization_order=1:intercept_strndup=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/sanitizers/ubsan.supp}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp}
else
  CMAKE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARNIX_ALL_FLAVOURS=ON -DQUARNIX_BENCH=ON -DQUARNIX_SANITIZE=OFF)
fi
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja "${CMAKE_ARGS[@]}"
cmake --build "$BUILD_DIR" --parallel "${BUILD_PARALLEL:-$(nproc)}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  # Short and private: Unix sockets may be placed here, and their paths are
  # limited to 106 bytes (so not under $TMPDIR, which may lie deep).
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/quarnix-run.XXXXXX)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@"
