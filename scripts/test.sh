#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [ctest args...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  # Short and private: Unix sockets may be placed here, and their paths are
  # limited to 107 bytes (so not under $TMPDIR, which may lie deep).
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/quarnix-run.XXXXXX)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "$@"
