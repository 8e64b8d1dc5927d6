#!/usr/bin/env bash
# The main job on a fresh machine: set up, build, and run the bundled example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$root/build/release" -R consumer --output-on-failure
