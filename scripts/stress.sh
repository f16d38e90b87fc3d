#!/usr/bin/env bash
# Host-state stress under both sanitizer builds: random valid scenarios,
# every host variable anywhere in its range, run until N frames have run in
# each build (default 100000) or for --seconds S, J scenarios at once
# (--jobs, default 1). Any sanitizer report, crash, hang or failing valid
# scenario prints its seed and scenario and fails the run.
#   scripts/stress.sh [--frames N | --seconds S] [--seed X] [--jobs J]
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == --help || "${1:-}" == -h ]]; then sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0; fi
args=("$@")
[[ ${#args[@]} -eq 0 ]] && args=(--frames 100000)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for kind in sanitize clang; do
  cmake --preset "$kind" >/dev/null
  cmake --build "build-$kind" --target tarnhud_stress tarnhud_plugin tarnhud_gamefiles
  echo "== $kind"
  "build-$kind/out/tarnhud_stress" "${args[@]}" --plugin "build-$kind/out/tarnhud-plugin.so" \
    --game-dir "build-$kind/out/gamefiles" || status=1
done
exit $status
