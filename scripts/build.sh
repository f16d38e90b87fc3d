#!/usr/bin/env bash
# Configures and builds one kind from its presets in CMakePresets.json (each
# preset names its build folder):
#   scripts/build.sh [normal|sanitize|clang|windows]
# normal: Release with g++; sanitize: g++ with ASan+UBSan; clang: clang 14
# with ASan+UBSan and the fuzz targets; windows: the 32-bit Windows DLL,
# tarnhud.exe and the tests under wine, with mingw-w64; it takes the game
# files from the normal build, built first when missing, and its libraries
# from scripts/windows_deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
case "$kind" in
  normal | sanitize | clang | windows) ;;
  *) echo "build: unknown kind '$kind' (normal, sanitize, clang or windows)" >&2; exit 2 ;;
esac
if [[ "$kind" == windows ]]; then
  [[ -x build/out/tarnhud ]] || bash scripts/build.sh normal
  # Its libraries, from Debian's source packages: built once per version.
  bash scripts/windows_deps.sh
fi
cmake --preset "$kind" >/dev/null
cmake --build --preset "$kind"
