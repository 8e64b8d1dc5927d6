#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is
# missing. Safe to run again; does nothing when everything is there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev
  libcli11-dev nlohmann-json3-dev
  libassimp-dev assimp-testmodels
  qt6-base-dev libqt6test6
  clang libclang-rt-14-dev
  libtinygltf-dev
  python3-dev python3-pybind11 python3-numpy python3-pytest
  blender
  nodejs npm
  blender
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from another source may stand in for Debian's nodejs and npm.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Node packages used by the test suite, pinned by their lock files.
root=$(cd "$(dirname "$0")/.." && pwd)
while IFS= read -r lock; do
  dir=$(dirname "$lock")
  if [[ ! -d "$dir/node_modules" ]]; then
    echo "setup: npm ci in ${dir#$root/}" >&2
    (cd "$dir" && npm ci --silent --no-audit --no-fund)
  fi
done < <(find "$root" -name package-lock.json -not -path '*/node_modules/*' 2>/dev/null)
