#!/usr/bin/env bash
# The main job on a fresh machine: set up, build, generate a sample mesh,
# process it and show what the result holds; then take it to glTF and back
# to SBM, as a mesh from another program would come in; and through the two
# plug-ins in the stand-in modelling host.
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

# The two plug-ins in the stand-in host: the SBM file imported into a host
# scene (saved as glTF to look at), and that scene exported back to SBM with
# the low-definition preset (normals, UVs, tangent basis, cage), the cage
# coming from the file written above.
maxhost="$root/build/release/tools/maxhost/maxhost --plugins $root/build/release/lib/quorvel/max-plugins"
$maxhost plugins
$maxhost import "$out/torus-processed.sbm" --save "$out/torus-scene.glb"
$maxhost export "$out/torus-scene.glb" "$out/torus-exported.sbm" --preset low --cage-from torus="$out/torus-cage.glb"
"$sbm" info "$out/torus-exported.sbm"
