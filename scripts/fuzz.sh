#!/usr/bin/env bash
# Runs every fuzz target of the clang build for SECONDS each (default 60),
# all at once, one core each, and prints per target the inputs executed, the
# coverage reached and the findings. A finding (crash, leak, timeout, broken
# check) is written to tests/fuzz/regressions/NAME/, which the tests replay;
# the run then fails. With --cpus, each target is pinned to the next CPU of
# the list (taskset), so that runs side by side do not share a core. The
# edges are those of the code under test: the checks carry no coverage.
#   scripts/fuzz.sh [--cpus LIST] [SECONDS]      LIST: e.g. 2,3,4,5,6
set -euo pipefail
cd "$(dirname "$0")/.."
cpus=()
if [[ "${1:-}" == --cpus ]]; then
  [[ -n "${2:-}" ]] || { echo "fuzz: --cpus needs a list of CPUs, e.g. 2,3,4" >&2; exit 2; }
  IFS=, read -r -a cpus <<<"$2"
  shift 2
fi
seconds=${1:-60}
case "$seconds" in
  --help|-h) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, got '$seconds'" >&2; exit 2 ;;
esac
cmake --preset clang >/dev/null
list=build-clang/fuzz-targets.txt
targets=$(cut -f1 "$list" | tr '\n' ' ')
# shellcheck disable=SC2086 # the names are a list
if [[ ${#cpus[@]} -gt 0 && ${#cpus[@]} -lt $(wc -w <<<"$targets") ]]; then
  echo "fuzz: --cpus lists ${#cpus[@]} CPUs for $(wc -w <<<"$targets") targets" >&2; exit 2
fi
# shellcheck disable=SC2086
cmake --build build-clang --target $targets

# Allocation stacks of 8 frames, not 30: unwinding at every allocation is a
# fifth of some targets' time, and a kept input replayed by the tests shows
# the whole stack.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=8
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
next=0
while IFS=$'\t' read -r name binary args dirs; do
  regressions=tests/fuzz/regressions/${name%_fuzz}
  mkdir -p "$regressions"
  pin=()
  if [[ ${#cpus[@]} -gt 0 ]]; then pin=(taskset -c "${cpus[$next]}"); next=$((next + 1)); fi
  # shellcheck disable=SC2086 # the options and folders are lists
  "${pin[@]}" "$binary" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$regressions/" \
    $args $dirs >"$logs/$name.log" 2>&1 &
done <"$list"
wait || true

status=0
printf '%-24s %14s %10s %10s %s\n' target executions edges features findings
while IFS=$'\t' read -r name _ _ _; do
  log=$logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(grep -c -E '^==[0-9]+==ERROR|^SUMMARY: |fuzz check |deadly signal|ERROR: libFuzzer' "$log" || true)
  printf '%-24s %14s %10s %10s %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$found"
  if [[ "$found" != 0 ]]; then
    status=1
    grep -E 'ERROR|SUMMARY|fuzz check|Test unit written' "$log" | head -5 | sed "s/^/  $name: /"
  fi
done <"$list"
exit $status
