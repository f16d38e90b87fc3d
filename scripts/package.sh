#!/usr/bin/env bash
# Makes the players' zip, dist/tarnhud-VERSION-windows-x86.zip: one folder
# tarnhud-VERSION/ holding what the Windows build's out/ ships (the plugin
# DLL, tarnhud.exe, the default asset folder in gamefiles/, the example
# scenarios the page offers, the fonts) and
# the player's guide (docs/players-guide.md with Windows line ends, for
# Notepad). VERSION is project(VERSION) of CMakeLists.txt, as the build
# knows it. Builds the Windows kind first; the same build gives the same zip.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh windows >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
[[ -n "$version" ]] || { echo "package: no project version in build-windows/CMakeCache.txt" >&2; exit 2; }
mkdir -p dist
zip="dist/tarnhud-$version-windows-x86.zip"
python3 - "$zip" "tarnhud-$version" build-windows/out docs/players-guide.md <<'PY'
import os, sys, zipfile
zip_path, top, out, guide = sys.argv[1:]
shipped = ["tarnhud-plugin.dll", "tarnhud.exe", "examples", "fonts", "gamefiles"]
files = []
for name in shipped:
    path = os.path.join(out, name)
    if not os.path.exists(path):
        sys.exit(f"package: {path} is missing")
    if os.path.isdir(path):
        for root, dirs, names in os.walk(path):
            dirs.sort()
            files += [os.path.join(root, n) for n in sorted(names)]
    else:
        files.append(path)
# Fixed times and modes: the same files give the same zip.
def add(archive, arcname, data):
    info = zipfile.ZipInfo(f"{top}/{arcname}", date_time=(2000, 1, 1, 0, 0, 0))
    info.external_attr = 0o644 << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    archive.writestr(info, data)
partial = zip_path + ".partial"
with zipfile.ZipFile(partial, "w") as archive:
    for f in files:
        with open(f, "rb") as data:
            add(archive, os.path.relpath(f, out).replace(os.sep, "/"), data.read())
    with open(guide, "rb") as data:
        text = data.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    add(archive, "players-guide.txt", text)
os.replace(partial, zip_path)
PY
echo "$zip"
unzip -Z1 "$zip" | sed "s/^/  /"
