#!/usr/bin/env bash
# The Windows host refuses a missing DLL, a file that is no DLL and a DLL
# that is no plugin with one message and exit code 2; a process without
# the host link gets no plugin loaded (the DLL refuses), without a crash;
# a scenario with an unknown key is refused by preview as by trace.
#   bad_input.sh WINE TARNHUD_EXE NOT_A_PLUGIN_DLL NO_LINK_HOST_EXE PLUGIN_DLL SCENARIO
set -uo pipefail
wine=$1 tarnhud=$2 not_a_plugin=$3 no_link_host=$4 plugin=$5 scenario=$6
export WINEDEBUG=-all
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf 'not a module\n' > "$out/text.dll"
bad=0

# expect NAME WORDS COMMAND...: exit 2, one line on stderr holding WORDS, nothing on stdout.
expect() {
  local name=$1 words=$2
  shift 2
  "$@" > "$out/stdout" 2> "$out/stderr"
  local code=$?
  local lines
  lines=$(wc -l < "$out/stderr")
  if [[ $code -ne 2 || $lines -ne 1 || -s "$out/stdout" ]] || ! grep -q -- "$words" "$out/stderr"; then
    echo "FAIL $name: exit $code, stderr:"; cat "$out/stderr"; bad=1
  else
    echo "ok   $name: $(cat "$out/stderr")"
  fi
}

expect "missing DLL" "plugin module not found" \
  "$wine" "$tarnhud" trace "$scenario" --plugin "$out/none.dll" -o "$out/t1.jsonl"
expect "file that is no DLL" "cannot load the plugin module" \
  "$wine" "$tarnhud" trace "$scenario" --plugin "$out/text.dll" -o "$out/t2.jsonl"
expect "DLL that is no plugin" "not a plugin" \
  "$wine" "$tarnhud" trace "$scenario" --plugin "$not_a_plugin" -o "$out/t3.jsonl"
expect "host without the link" "the plugin refused to load" \
  "$wine" "$no_link_host" "$plugin"
printf '{"frames": 3, "bad": 1}' > "$out/bad.json"
expect "preview of a scenario with an unknown key" "at \$.bad: unknown key" \
  "$wine" "$tarnhud" preview "$out/bad.json" -o "$out/t4.png"
for t in t1 t2 t3 t4; do
  [[ ! -e "$out/$t.jsonl" && ! -e "$out/$t.png" ]] || { echo "FAIL: $t output written"; bad=1; }
done
exit $bad
