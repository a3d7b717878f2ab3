#!/usr/bin/env bash
# Renders the screens under Xvfb (xcb, so that Material shadows draw) by
# running the UI tests with a screenshot directory, once per language.
#
#   scripts/screenshots.sh [OUT_DIR] [LANG...]     default: screenshots/ en_US.UTF-8 ar_EG.UTF-8
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$(realpath -m "${1:-screenshots}")
shift || true
LANGS=("$@")
[ ${#LANGS[@]} -gt 0 ] || LANGS=(en_US.UTF-8 ar_EG.UTF-8)
BUILD_DIR=$(realpath -m "${BUILD_DIR:-build}")

cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" --target tst_ui_account tst_ui_home tst_ui_kavrin tst_ui_example quarnix-service

for lang in "${LANGS[@]}"; do
  short=${lang%%.*}
  dir="$OUT/$short"
  mkdir -p "$dir"
  sandbox=$(mktemp -d)
  mkdir -p "$sandbox"/{config,data,tmp,run}
  chmod 700 "$sandbox/run"
  for t in tst_ui_account tst_ui_home tst_ui_kavrin tst_ui_example; do
    xvfb-run -a -s "-screen 0 1280x900x24" \
      env HOME="$sandbox" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
          XDG_RUNTIME_DIR="$sandbox/run" TMPDIR="$sandbox/tmp" LANG="$lang" LC_ALL="$lang" \
          QT_QPA_PLATFORM=xcb QUARNIX_SCREENSHOT_DIR="$dir" \
      "$BUILD_DIR/tests/ui/$t" >"$dir/$t.log" 2>&1 || echo "$t failed in $lang (see $dir/$t.log)" >&2
  done
  rm -rf "$sandbox"
  echo "$short: $(ls "$dir"/*.png 2>/dev/null | wc -l) screenshots in $dir"
done
