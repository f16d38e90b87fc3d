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

scripts/build.sh normal
ctest --test-dir build --output-on-failure -j "$jobs"

for kind in sanitize clang; do
  scripts/build.sh "$kind"
  ctest --test-dir "build-$kind" --output-on-failure -j "$jobs"
done

scripts/build.sh windows
ctest --test-dir build-windows --output-on-failure -j "$jobs"
