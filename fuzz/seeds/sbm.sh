#!/usr/bin/env bash
# Writes the seed corpus of the SBM targets into the folder $1: small files
# of every version and broken ones written here, and, when the sbm program is
# given as $2, small meshes of every shape and channel set that `sbm
# generate` writes.
set -euo pipefail
out=$1
sbm=${2:-}
mkdir -p "$out"

u8() { printf "\\x$(printf %02x "$1")"; }
u32() { local v=$1; u8 $((v & 255)); u8 $(((v >> 8) & 255)); u8 $(((v >> 16) & 255)); u8 $(((v >> 24) & 255)); }
one() { printf '\x00\x00\x80\x3f'; } # 1.0f
half() { printf '\x00\x00\x00\x3f'; } # 0.5f
zero() { u32 0; }
header() { printf 'SBM\x1a'; u8 "$1"; u8 "$2"; u32 "$3"; }
vectors() { u32 3; for _ in 1 2 3; do one; half; zero; done; }
faces() { u32 1; u32 0; u32 1; u32 2; }
cage() { u32 1; for _ in $(seq 9); do one; done; half; half; half; for _ in $(seq 9); do half; done; }
# One triangle with every section its major version holds.
mesh() {
  local major=$1
  u32 4; printf 'Body'
  vectors; vectors; vectors; vectors
  u32 3; for _ in 1 2 3; do half; one; done
  if ((major >= 4)); then u32 3; u32 0xFF00FF00; u32 0x80FF0000; u32 0x01020304; fi
  faces; faces; faces; faces; faces
  cage
  if ((major == 3)); then u32 3; zero; half; one; fi
}

header 4 0 0 > "$out/empty-v4"
{ header 4 0 1; mesh 4; } > "$out/triangle-v4"
{ header 4 0 2; mesh 4; mesh 4; printf '\x0f'; } > "$out/two-meshes-v4-skip-all"
{ header 3 1 1; mesh 3; } > "$out/triangle-v3"
{ header 2 2 1; mesh 2; } > "$out/triangle-v2.2"
{ header 9 0 1; mesh 9; } > "$out/triangle-v9"
head -c 100 "$out/triangle-v4" > "$out/truncated"
{ header 4 0 1; u32 0; u32 0xFFFFFFFF; } > "$out/huge-count"
{ header 4 0 1; u32 1; printf '\xff'; for _ in $(seq 12); do zero; done; } > "$out/bad-name"
{ header 1 9 0; } > "$out/old-version"
printf 'SBM\x1b\x04\x00\x00\x00\x00\x00' > "$out/bad-magic"

[[ -n $sbm ]] || exit 0
for shape in plane cube sphere torus; do
  "$sbm" -q generate "$shape" "$out/generated-$shape" --size 2
  "$sbm" -q generate "$shape" "$out/generated-$shape-all" --size 2 --tangents --colors
done
"$sbm" -q generate cube "$out/generated-cube-bare" --size 1 --no-normals
