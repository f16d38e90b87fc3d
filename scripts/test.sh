#!/usr/bin/env bash
# Builds everything and runs all tests: once in a Release build with g++, then
# under AddressSanitizer and UndefinedBehaviorSanitizer with g++ and again with
# clang (whose UBSan checks more), last the 32-bit Windows build's under wine.
# Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The sources laid out as .clang-format says.
scripts/format.sh --check

for kind in normal sanitize clang windows; do
  scripts/build.sh "$kind"
  ctest --preset "$kind" -j "$jobs"
done
