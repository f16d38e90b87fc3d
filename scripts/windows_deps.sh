#!/usr/bin/env bash
# Builds the libraries of the 32-bit Windows kind from Debian's source
# packages, the same versions as the Linux build's: FreeType, libpng and
# libdeflate as static i686 libraries with mingw-w64, and cpp-httplib's
# header-only httplib.h (Debian's /usr/include/httplib.h declares its shared
# library only). zlib is Debian's libz-mingw-w64-dev, linked as it comes.
#   scripts/windows_deps.sh [FOLDER]     (default build-windows-deps/)
# Each package is unpacked with dpkg-source -x, so Debian's patches apply,
# and built into FOLDER/PACKAGE_VERSION/; a folder already built is kept, so a
# warm build rebuilds nothing. FOLDER/deps.cmake names the folders for CMake.
# Adds deb-src lines for the suites of the machine's own sources when apt has
# none (as root; otherwise says what to add).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:-build-windows-deps}")
mingw=i686-w64-mingw32
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
mkdir -p "$root"

# The source package and its version that each library is built from: the
# ones the Linux build's packages come from.
source_of() { dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"; }

# deb-src entries beside every enabled Debian entry of apt's sources.
ensure_deb_src() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then return; fi
  local list=/etc/apt/sources.list.d/tarnhud-deb-src.sources
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "windows_deps: apt has no deb-src entries; add them for your Debian suites (as root), then run apt-get update" >&2
    exit 1
  fi
  echo "windows_deps: adding deb-src entries ($list)" >&2
  : >"$list.new"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ "$f" == "$list" || ! -f "$f" ]] && continue
    # Each stanza whose types include deb, again as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && !/deb-src/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$list.new"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"${list%.sources}.list.new"
    mv "${list%.sources}.list.new" "${list%.sources}.list"
  fi
  mv "$list.new" "$list"
  apt-get update -qq
}

# The versions of source package $1 to try for version $2: that one, then
# the others of the same upstream release, newest first (a mirror may lack
# the exact revision the machine's binary came from).
candidates() {
  local upstream=${2%-*}
  echo "$2"
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | grep -F "$upstream-" | grep -vxF "$2" | sort -V -r -u
}

# Unpacks source package $1 (version $2 or the nearest of candidates) into
# FOLDER/src/$1_$2/tree, once; the version unpacked is in its .version.
unpack() {
  local dir="$root/src/$1_$2" v
  if [[ ! -f "$dir/.version" ]]; then
    ensure_deb_src
    rm -rf "$dir" && mkdir -p "$dir"
    for v in $(candidates "$1" "$2"); do
      if (cd "$dir" && apt-get source -qq --download-only "$1=$v" >/dev/null 2>&1); then
        (cd "$dir" && dpkg-source -x --no-check ./"$1_${v#*:}.dsc" tree >/dev/null)
        echo "$v" >"$dir/.version"
        break
      fi
      rm -rf "${dir:?}"/*
    done
    [[ -f "$dir/.version" ]] || { echo "windows_deps: cannot download the source of $1 $2" >&2; return 1; }
  fi
}

toolchain=$PWD/cmake/toolchains/mingw-i686.cmake
# The same code generation as the project's own 32-bit pieces: SSE2 scalar arithmetic, no contraction.
cflags="-O2 -msse2 -mfpmath=sse -ffp-contract=off"

# FreeType with the system zlib (as Debian builds it; its own copy would
# clash with zlib in one static link), without the libraries our fonts never need.
build_freetype() {  # $1 source tree, $2 prefix
  cmake -S "$1" -B "$2.build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$2" -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    >"$2.log"
  cmake --build "$2.build" -j "$jobs" --target install >>"$2.log"
}

build_libpng() {
  cmake -S "$1" -B "$2.build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON >"$2.log"
  cmake --build "$2.build" -j "$jobs" --target install >>"$2.log"
}

# libdeflate's library is its lib/ sources alone; its Makefile would build the programs too.
build_libdeflate() {
  local obj="$2.build" c
  mkdir -p "$obj" "$2/include" "$2/lib"
  for c in "$1"/lib/*.c "$1"/lib/x86/*.c; do
    echo "$mingw-gcc-posix $cflags -I$1 -c $c -o $obj/$(basename "${c%.c}").o"
  done | xargs -P "$jobs" -I{} sh -c '{}'
  rm -f "$2/lib/libdeflate.a"
  "$mingw-ar" rcs "$2/lib/libdeflate.a" "$obj"/*.o
  cp "$1/libdeflate.h" "$2/include/"
}

build_cpp_httplib() {
  mkdir -p "$2/include"
  cp "$1/httplib.h" "$2/include/"
}

# Builds library $1 (a built Linux package naming the source) with build_$2, once per version.
prefixes=()
dep() {
  local package version tree prefix
  read -r package version < <(source_of "$1")
  prefix="$root/${package}_$version"
  if [[ ! -f "$prefix/.built" ]]; then
    unpack "$package" "$version"
    tree="$root/src/${package}_$version/tree"
    echo "windows_deps: building $package $(cat "$tree/../.version") for $mingw" >&2
    rm -rf "$prefix" "$prefix.build"
    "build_$2" "$tree" "$prefix"
    rm -rf "$prefix.build"
    cp "$tree/../.version" "$prefix/.built"
  fi
  prefixes+=("$prefix")
}

dep libfreetype-dev freetype
dep libpng-dev libpng
dep libdeflate-dev libdeflate
dep libcpp-httplib-dev cpp_httplib

zlib=/usr/$mingw/lib/libz.a
[[ -f "$zlib" ]] || { echo "windows_deps: $zlib missing: install libz-mingw-w64-dev" >&2; exit 1; }
{
  echo "# Written by scripts/windows_deps.sh: the Windows kind's libraries."
  echo "set(TARNHUD_WINDOWS_DEP_PREFIXES \"${prefixes[*]}\")"
  echo "separate_arguments(TARNHUD_WINDOWS_DEP_PREFIXES)"
  echo "set(TARNHUD_WINDOWS_ZLIB \"$zlib\")"
} >"$root/deps.cmake.new"
cmp -s "$root/deps.cmake.new" "$root/deps.cmake" && rm "$root/deps.cmake.new" || mv "$root/deps.cmake.new" "$root/deps.cmake"
