#!/usr/bin/env bash
# The main job on a fresh machine: set up, build, generate a sample mesh,
# process it and show what the result holds; then take it to glTF and back
# to SBM, as a mesh from another program would come in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc 2>/dev/null || echo 2)"

sbm="$root/build/release/tools/sbm"
out="$root/build/demo"
mkdir -p "$out"
"$sbm" generate torus "$out/torus.sbm" --size 64
"$sbm" process "$out/torus.sbm" "$out/torus-processed.sbm" --scale 2 --smooth-normals --tangents
"$sbm" info "$out/torus-processed.sbm"
"$sbm" convert "$out/torus-processed.sbm" "$out/torus.glb" --cage-out "$out/torus-cage.glb"
"$sbm" convert "$out/torus.glb" "$out/torus-from-gltf.sbm" --cage "$out/torus-cage.glb" --tangents
"$sbm" info "$out/torus-from-gltf.sbm"
