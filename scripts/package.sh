#!/usr/bin/env bash
# Builds the Debian package <flavour>_<version>_<arch>.deb with CPack
# (quarnixvpn unless the build directory is configured for another flavour).
#   scripts/package.sh [BUILD_DIR] [OUT_DIR]
# BUILD_DIR (default: build) is configured if needed and only the client is
# built in it; the package lands in OUT_DIR (default: dist).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(realpath -m "${1:-$ROOT/build}")"
OUT="$(realpath -m "${2:-$ROOT/dist}")"
JOBS="${JOBS:-1}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
FLAVOUR=$(sed -n 's/^QUARNIX_APPLICATION_ID:STRING=com\.zentari\.//p' "$BUILD/CMakeCache.txt")
cmake --build "$BUILD" --target "$FLAVOUR" --parallel "$JOBS"
mkdir -p "$OUT"
# dpkg-shlibdeps (dpkg-dev) works out the shared-library dependencies.
cpack --config "$BUILD/CPackConfig.cmake" -B "$OUT"
rm -rf "$OUT/_CPack_Packages"
ls -l "$OUT"/"$FLAVOUR"_*.deb
