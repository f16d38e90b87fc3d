#!/usr/bin/env bash
# Configures and builds one build folder from its preset in CMakePresets.json:
#   scripts/build.sh [normal|sanitize|clang|windows]
# normal: build/ (Release, g++); sanitize: build-sanitize/ (g++, ASan+UBSan);
# clang: build-clang/ (clang 14, ASan+UBSan); windows: build-windows/ (the
# 32-bit Windows DLL out/tarnhud-plugin.dll, out/tarnhud.exe and the tests
# under wine, with mingw-w64; it takes the game files from build/, built
# first when missing, and its libraries from scripts/windows_deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
case "$kind" in
  normal) dir=build ;;
  sanitize) dir=build-sanitize ;;
  clang) dir=build-clang ;;
  windows) dir=build-windows ;;
  *) echo "build: unknown kind '$kind' (normal, sanitize, clang or windows)" >&2; exit 2 ;;
esac
if [[ "$kind" == windows ]]; then
  [[ -x build/out/tarnhud ]] || bash scripts/build.sh normal
  # Its libraries, from Debian's source packages: built once per version.
  bash scripts/windows_deps.sh
fi
cmake --preset "$kind" >/dev/null
cmake --build "$dir"
