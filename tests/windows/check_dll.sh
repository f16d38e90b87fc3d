#!/usr/bin/env bash
# The plugin DLL exports nothing and imports system DLLs only (its C and
# C++ runtimes are linked in).
#   check_dll.sh OBJDUMP PLUGIN.dll
set -euo pipefail
objdump=$1 dll=$2
headers=$("$objdump" -p "$dll")

allowed=" kernel32.dll user32.dll msvcrt.dll "
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<< "$headers" | sort -u)
[[ -n "$imports" ]] || { echo "$dll: no import found"; exit 1; }
for name in $imports; do
  [[ "$allowed" == *" $name "* ]] || { echo "$dll imports $name, not a system DLL"; exit 1; }
done

# "Number in:" then the count of exported addresses, in hex.
exports=$(awk '/Number in:/ {getline; print $NF; exit}' <<< "$headers")
if [[ -n "$exports" && $((16#$exports)) -ne 0 ]]; then
  echo "$dll exports $((16#$exports)) symbols; it must export none"
  exit 1
fi
echo "$dll: exports none; imports" $imports
