#!/usr/bin/env bash
# The main job: builds the plugin and the workbench, then runs the example
# scenario on the simulated host and writes its trace to out/spine.trace.jsonl,
# and draws the built-in demo to out/preview.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh normal
mkdir -p out
build/out/tarnhud trace docs/examples/spine.json -o out/spine.trace.jsonl
echo "trace written to out/spine.trace.jsonl ($(wc -l < out/spine.trace.jsonl) lines)"
build/out/tarnhud preview -o out/preview.png
echo "the demo drawn in out/preview.png"
