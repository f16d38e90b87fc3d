#!/usr/bin/env bash
# Builds the Release build and runs the plugin-frame, settings and preview
# benchmarks interleaved on one core with repetitions, then reports each
# ratio from the medians of its benchmarks, with its spread (the lowest and
# highest of the ratios within one repetition). Times are processor time
# (user and system), which other programs on a shared core disturb far less
# than the clock; the paired above-floor benchmarks time themselves so.
#   scripts/bench.sh [REPETITIONS]        (default 10; BENCH_CPU picks the core,
#                                          BENCH_JOBS the build's jobs, default 4)
# The last lines are:
#   frame_over_floor X       plugin frame / open+read+close of its two files
#   parse_over_inih X        parsing both files' bytes / inih on the same bytes
#   growth_over_base X       frame cost above the floor with 100x unknown keys / without
#                            (each frame paired with a floor read right after it)
#   traced_over_untraced X   frame with the tracing host / with a host that draws nothing
#   plugin_allocs_per_frame N
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-10}
cpu=${BENCH_CPU:-$(($(nproc) - 1))}
out=$(mktemp /tmp/tarnhud-bench-XXXXXX.json)
log=$(mktemp /tmp/tarnhud-bench-XXXXXX.log)
trap 'rm -f "$out" "$log"' EXIT

cmake --preset normal >/dev/null
cmake --build build -j "${BENCH_JOBS:-4}" >/dev/null

taskset -c "$cpu" build/out/tarnhud_bench \
  --benchmark_filter='^(pluginFrame/|settingsFloor|settingsParse/|settingsGrowth/|previewEncode/1080p)' \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json >"$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }

python3 - "$out" <<'PY'
import json, statistics, sys
from collections import defaultdict

scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
times = defaultdict(dict)   # name -> repetition -> ns
allocs = defaultdict(list)  # name -> allocations per frame, per repetition
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    manual = b["run_name"].endswith("/manual_time")  # its real_time is the time it measured itself
    name = b["run_name"].removesuffix("/manual_time").removesuffix("/process_time")
    rep = b.get("repetition_index", 0)
    times[name][rep] = b["real_time" if manual else "cpu_time"] * scale[b["time_unit"]]
    if "allocs" in b:
        allocs[name].append(b["allocs"])

def t(name, rep):
    """One repetition's time, or the median over all when rep is None."""
    if rep is None:
        return statistics.median(times[name].values())
    return times[name][rep]

reps = sorted(set.intersection(*(set(v) for v in times.values())))
ratios = {
    "frame_over_floor": lambda r: t("pluginFrame/nullHost", r) / t("settingsFloor", r),
    "parse_over_inih": lambda r: t("settingsParse/tarnhud", r) / t("settingsParse/inih", r),
    "growth_over_base": lambda r: t("settingsGrowth/unknownKeys100", r) / t("settingsGrowth/base", r),
    "traced_over_untraced": lambda r: t("pluginFrame/traced", r) / t("pluginFrame/nullHost", r),
}
for name in sorted(times):
    v = [times[name][r] / 1e3 for r in reps]
    print(f"# {name}: median {statistics.median(v):.2f} us, min {min(v):.2f}, max {max(v):.2f}")
paired = 1 + t("settingsGrowth/base", None) / t("settingsFloor", None)
print(f"# frame_over_floor from the paired frame and floor reads: {paired:.3f}")
lines = []
for name, f in ratios.items():
    v = [f(r) for r in reps]
    print(f"# {name}: min {min(v):.3f}, max {max(v):.3f} over {len(v)} repetitions")
    lines.append(f"{name} {f(None):.3f}")
print("\n".join(lines))
print(f"plugin_allocs_per_frame {round(statistics.median(allocs['pluginFrame/nullHost']))}")
PY
