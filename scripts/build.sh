#!/usr/bin/env bash
# Configures and builds one build folder from its preset in CMakePresets.json:
#   scripts/build.sh [normal|sanitize|clang]
# normal: build/ (Release, g++); sanitize: build-sanitize/ (g++, ASan+UBSan);
# clang: build-clang/ (clang 14, ASan+UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
case "$kind" in
  normal) dir=build ;;
  sanitize) dir=build-sanitize ;;
  clang) dir=build-clang ;;
  *) echo "build: unknown kind '$kind' (normal, sanitize or clang)" >&2; exit 2 ;;
esac
cmake --preset "$kind" >/dev/null
cmake --build "$dir"
