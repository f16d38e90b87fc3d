#!/usr/bin/env bash
# Lays out the C++ sources as .clang-format says (Debian's clang-format 14):
#   scripts/format.sh           rewrites the files that differ
#   scripts/format.sh --check   names them and fails, writing nothing (CI)
# The X-macro tables (*.def) keep their own columns.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/fuzz/\(regressions\|seeds\)/')
if [[ "${1:-}" == --check ]]; then
  clang-format-14 --dry-run -Werror "${files[@]}"
else
  clang-format-14 -i "${files[@]}"
fi
