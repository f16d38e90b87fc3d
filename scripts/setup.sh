#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt and, with the i386
# architecture enabled, of scripts/packages-i386.txt that are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# Adds to `missing` the packages of list file $1 that are not installed.
missing=()
collect() {
  local pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$1"
}
collect scripts/packages.txt
native=${#missing[@]}
collect scripts/packages-i386.txt

if ((${#missing[@]} == 0)); then
  exit 0
fi
if [[ "$(id -u)" -ne 0 ]]; then
  echo "setup: missing Debian packages: ${missing[*]}" >&2
  if ((${#missing[@]} > native)); then
    echo "setup: enable the i386 architecture first: sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
  fi
  echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
if ((${#missing[@]} > native)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: enabling the i386 architecture"
  dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
