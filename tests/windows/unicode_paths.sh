#!/usr/bin/env bash
# tarnhud.exe with every path outside ASCII: the scenario, the plugin, the
# game folder and the output in a folder named "Jeux é 日本" give the Linux
# build's trace; a missing scenario there is named in the message as given.
#   unicode_paths.sh LINUX_TARNHUD WINE WINDOWS_TARNHUD SCENARIO PLUGIN_DLL GAMEFILES
set -euo pipefail
linux=$1 wine=$2 windows=$3 scenario=$4 plugin=$5 gamefiles=$6
source "$(dirname "$0")/normalise_trace.sh"
export WINEDEBUG=-all LC_ALL=C.UTF-8  # wine reads the arguments as UTF-8
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
dir="$out/Jeux é 日本"
mkdir "$dir"
cp "$scenario" "$dir/scénario.json"
cp "$plugin" "$dir/"
cp -r "$gamefiles" "$dir/jeu"

"$linux" trace "$scenario" -o "$out/linux.jsonl"
"$wine" "$windows" trace "$dir/scénario.json" --plugin "$dir/$(basename "$plugin")" --game-dir "$dir/jeu" \
  -o "$dir/trace é.jsonl"
if ! cmp -s <(normalise "$out/linux.jsonl") <(normalise "$dir/trace é.jsonl"); then
  echo "the Windows trace through non-ASCII paths differs from the Linux one:"
  diff <(normalise "$out/linux.jsonl") <(normalise "$dir/trace é.jsonl") | head -20
  exit 1
fi

code=0
"$wine" "$windows" trace "$dir/absent é.json" 2> "$out/stderr" || code=$?
if [[ $code -ne 2 ]] || ! grep -qF "$dir/absent é.json: cannot read the scenario file" "$out/stderr"; then
  echo "a missing scenario: exit $code, stderr:"; cat "$out/stderr"
  exit 1
fi
echo "same trace through non-ASCII paths; $(cat "$out/stderr")"
