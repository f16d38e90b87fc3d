#!/usr/bin/env bash
# Runs one scenario through the Linux tarnhud and through the Windows
# tarnhud.exe under wine, and requires the same trace, byte for byte, once
# the temporary game folder's path in open_stream arguments (and the
# separators after it) is written the same way; the Windows one also on
# standard output.
#   compare_traces.sh LINUX_TARNHUD WINE WINDOWS_TARNHUD SCENARIO
set -euo pipefail
linux=$1 wine=$2 windows=$3 scenario=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$linux" trace "$scenario" -o "$out/linux.jsonl"
WINEDEBUG=-all "$wine" "$windows" trace "$scenario" -o "$out/windows.jsonl"
WINEDEBUG=-all "$wine" "$windows" trace "$scenario" > "$out/windows-stdout.jsonl"

source "$(dirname "$0")/normalise_trace.sh"
# Standard output gets the same bytes as the file, line ends untranslated
# (only the temporary folder's random name differs).
normalise "$out/windows-stdout.jsonl" > "$out/windows-stdout.norm"
normalise "$out/linux.jsonl" > "$out/linux.norm"
normalise "$out/windows.jsonl" > "$out/windows.norm"
if ! cmp -s "$out/linux.norm" "$out/windows.norm"; then
  echo "$scenario: the Windows trace differs from the Linux one:"
  diff "$out/linux.norm" "$out/windows.norm" | head -20
  exit 1
fi
if ! cmp -s "$out/windows.norm" "$out/windows-stdout.norm"; then
  echo "$scenario: the Windows trace on standard output differs from the one written to a file"
  exit 1
fi
echo "$scenario: same trace ($(wc -l < "$out/linux.norm") lines)"
