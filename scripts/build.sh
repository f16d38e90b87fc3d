#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh [normal|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-normal}
case "$kind" in
  normal) dir=build; extra=() ;;
  sanitize) dir=build-sanitize; extra=(-DTARNHUD_SANITIZE=ON -DTARNHUD_BENCHMARKS=OFF) ;;
  *) echo "build: unknown kind '$kind' (normal or sanitize)" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
cmake --build "$dir"
