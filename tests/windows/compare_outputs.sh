#!/usr/bin/env bash
# Runs the commands of one group through the Linux tarnhud and through the
# Windows tarnhud.exe under wine, each case in a folder of its own laid out
# the same for both, and requires the same exit code, the same standard
# output and error (paths written with / on both) and the same files left in
# the folder, byte for byte: the pictures of preview, the PNG files and
# dictionaries of txd, the findings of check, the tree install makes.
#   compare_outputs.sh LINUX_TARNHUD WINE WINDOWS_TARNHUD SOURCE_DIR GROUP
# GROUP: preview-examples, preview-options, txd, check, install or
# unicode-paths (each command with paths outside ASCII).
set -euo pipefail
linux=$1 wine=$2 windows=$3 source=$4 group=$5
export WINEDEBUG=-all LC_ALL=C.UTF-8  # wine reads the arguments as UTF-8
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
examples=$source/docs/examples
gamefiles=$(dirname "$linux")/gamefiles
bad=0

# Paths as both systems show them: a drive and backslashes on Windows.
normalise() { sed -E 's#[A-Z]:\\#/#g; s#\\#/#g' "$1"; }

# setup_NAME FOLDER: what a case finds in its folder before it runs.
setup_none() { :; }
setup_examples() { cp "$examples"/*.json "$1/"; }
setup_picture() {  # a backdrop picture, made by the Linux build
  cp "$examples/spine.json" "$1/"
  "$linux" preview "$examples/status_money.json" --screen 64x36 -o "$1/back.png" >/dev/null
}
setup_dictionary() { cp "$gamefiles/tarn_hud_zarvel/tarnhud.txd" "$1/"; }
setup_pictures() {  # a dictionary's textures as PNG files, unpacked by the Linux build
  "$linux" txd unpack "$gamefiles/tarn_hud_zarvel/tarnhud.txd" -o "$1/pictures" >/dev/null
}
setup_game() { cp -r "$gamefiles" "$1/game"; }
setup_broken_game() {  # settings with findings of every level, and a dictionary that is no dictionary
  cp -r "$gamefiles" "$1/game"
  printf 'HUD_SCALE = 0.5\nHUD_SCLAE = 2\nMONEY_X = wide\nRADAR_TYPE = 2\n' >>"$1/game/tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini"
  printf 'not a dictionary\n' >"$1/game/tarn_hud_zarvel/weaps.txd"
}
setup_unicode_game() {
  cp -r "$gamefiles" "$1/jeu é 日本"
  cp "$examples/spine.json" "$1/scénario.json"
  "$linux" preview "$examples/status_money.json" --screen 64x36 -o "$1/fond é.png" >/dev/null
}
setup_installed() {  # an older install the player has edited
  mkdir -p "$1/game"
  (cd "$1" && "$linux" install game >/dev/null)
  printf '# mine\n' >>"$1/game/tarn_hud_zarvel/TARNWEXOHUD_DOVRA.ini"
  rm "$1/game/tarn_hud_zarvel/radio.txd"
}
setup_older() {  # an edited install by an older version: one file still as that one wrote it
  setup_installed "$1"
  local f=tarn_hud_zarvel/color_configs/SorvColors.ini
  (cd "$1/game" && printf 'MONEY_COLOR = 1, 2, 3, 4\n' >"$f" &&
    sed -i "s#^[0-9a-f]*  $f\$#$(sha256sum "$f" | cut -c1-64)  $f#" tarn_hud_zarvel/installed-files.txt)
}

# run SYSTEM FOLDER ARGS...: one command in FOLDER; its code, output and error beside it.
run() {
  local system=$1 dir=$2 code=0
  shift 2
  if [[ $system == linux ]]; then
    (cd "$dir" && "$linux" "$@") >"$dir.stdout" 2>"$dir.stderr" || code=$?
  else
    (cd "$dir" && "$wine" "$windows" "$@") >"$dir.stdout" 2>"$dir.stderr" || code=$?
  fi
  echo "$code" >"$dir.code"
}

# check NAME SETUP ARGS...: the case run on both systems, in the same
# folder one after the other (so that absolute paths agree), and compared.
check() {
  local name=$1 setup=$2 at="$out/$1" l="$out/linux/$1" w="$out/windows/$1" f system
  shift 2
  mkdir -p "$out/linux" "$out/windows"
  for system in linux windows; do
    mkdir "$at"
    "setup_$setup" "$at"
    run "$system" "$at" "$@"
    for f in "" .code .stdout .stderr; do mv "$at$f" "$out/$system/$name$f"; done
  done
  local differs=()
  cmp -s "$l.code" "$w.code" || differs+=("exit code $(cat "$l.code") against $(cat "$w.code")")
  for f in stdout stderr; do
    cmp -s <(normalise "$l.$f") <(normalise "$w.$f") || differs+=("standard ${f#std}")
  done
  if ! diff -r -q "$l" "$w" >"$out/tree" 2>&1; then differs+=("files: $(tr '\n' ';' <"$out/tree")"); fi
  if ((${#differs[@]})); then
    echo "FAIL $name (tarnhud $*): ${differs[*]}"
    for f in stdout stderr; do diff <(normalise "$l.$f") <(normalise "$w.$f") | head -8 || true; done
    bad=1
  else
    echo "ok   $name: exit $(cat "$l.code"), $(find "$l" -type f | wc -l) files the same"
  fi
}

case "$group" in
  preview-examples)
    for e in "$examples"/*.json; do
      n=$(basename "$e" .json)
      check "preview-$n" examples preview "$n.json" -o "$n.png"
    done ;;
  preview-options)
    check preview-demo none preview -o demo.png
    check preview-sheet examples preview spine.json --sheet -o sheet.png
    check preview-odd-size examples preview status_names.json --screen 333x217 -o odd.png
    check preview-frame examples preview overlays_phone.json --frame 2 -o frame.png
    check preview-background picture preview spine.json --background back.png -o back-spine.png
    check preview-frames examples preview spine.json --frames 1:9:4 -o frames
    check preview-past-the-end examples preview spine.json --frame 100000 -o none.png
    check preview-bad-background examples preview spine.json --background spine.json -o none.png ;;
  txd)
    check txd-list dictionary txd list tarnhud.txd
    check txd-unpack dictionary txd unpack tarnhud.txd -o pictures
    check txd-pack pictures txd pack pictures -o packed.txd
    check txd-check dictionary txd check tarnhud.txd --as weaps.txd
    check txd-not-a-dictionary examples txd list spine.json ;;
  check)
    check check-default game check game
    check check-default-json game check game --json
    check check-broken broken_game check game
    check check-broken-json broken_game check game --json
    check check-no-game none check nowhere
    check check-no-game-json none check nowhere --json ;;
  install)
    check install-fresh game install game
    check install-over-edits installed install game
    check install-forced installed install game --force
    check install-into-assets game install game/tarn_hud_zarvel
    check install-over-older older install game
    check install-dry-run older install game --dry-run
    check uninstall older uninstall game
    check uninstall-dry-run older uninstall game --dry-run ;;
  unicode-paths)
    g="jeu é 日本"
    check unicode-check unicode_game check "$g"
    check unicode-preview unicode_game preview scénario.json --game-dir "$g" -o "$g/é.png"
    check unicode-background unicode_game preview scénario.json --background "fond é.png" -o "$g/b.png"
    check unicode-missing-background unicode_game preview scénario.json --background "$g/absent é.png" -o "$g/b.png"
    check unicode-txd unicode_game txd unpack "$g/tarn_hud_zarvel/radio.txd" -o "$g/px é"
    check unicode-install unicode_game install "$g" ;;
  *) echo "compare_outputs: unknown group '$group'" >&2; exit 2 ;;
esac
exit $bad
