#!/usr/bin/env bash
# Writes the seed corpus of the scene-file target into the folder $1, each
# seed being the extension on a line and then the file:
# - what the tools write: small generated meshes through `sbm convert` into
#   every written format (the sbm program is $2);
# - small files of each family written here, the forms the tools do not
#   write (binary PLY and STL, OFF, a glTF buffer in a data URI);
# - the small models of Debian's assimp-testmodels in those families, glTF
#   buffers beside them moved into data URIs (a seed is one file).
set -euo pipefail
out=$1
sbm=$2
models=/usr/share/assimp/models
families=(obj gltf glb ply stl off dae fbx)
max_bytes=65536 # the target's -max_len
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# seed NAME EXTENSION FILE: adds FILE under NAME unless it is too large.
seed() {
  local size
  size=$(stat -c %s "$3")
  ((size + ${#2} + 1 <= max_bytes)) || return 0
  { printf '%s\n' "$2"; cat "$3"; } > "$out/$1.$2"
}

# A glTF text with every buffer its folder holds written into it.
inline_buffers() {
  python3 - "$1" <<'PY'
import base64, json, os, sys
path = sys.argv[1]
with open(path, 'rb') as f:
    doc = json.load(f)
for buffer in doc.get('buffers', []) if isinstance(doc, dict) else []:
    uri = buffer.get('uri', '') if isinstance(buffer, dict) else ''
    if not uri or uri.startswith('data:'):
        continue
    beside = os.path.join(os.path.dirname(path), uri)
    if not os.path.isfile(beside):
        sys.exit(1)
    with open(beside, 'rb') as f:
        buffer['uri'] = 'data:application/octet-stream;base64,' + base64.b64encode(f.read()).decode()
json.dump(doc, sys.stdout)
PY
}

# What the tools write.
for shape in plane cube sphere torus; do
  "$sbm" -q generate "$shape" "$scratch/$shape.sbm" --size 2 --colors
  for format in glb gltf obj ply dae; do
    "$sbm" -q convert "$scratch/$shape.sbm" "$scratch/$shape.$format"
  done
  inline_buffers "$scratch/$shape.gltf" > "$scratch/$shape-embedded.gltf"
  for format in glb obj ply dae; do seed "sbm-$shape" "$format" "$scratch/$shape.$format"; done
  seed "sbm-$shape" gltf "$scratch/$shape-embedded.gltf"
done

# The forms written here.
triangle_text='0 0 0\n1 0 0\n0 1 0\n'
printf "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n${triangle_text}3 0 1 2\n" > "$scratch/t.ply"
seed text-triangle ply "$scratch/t.ply"
{
  printf 'ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n'
  printf 'property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n'
  printf '\0\0\0\0\0\0\0\0\0\0\0\0\377\0\0\0\0\200\77\0\0\0\0\0\0\0\0\0\377\0\0\0\0\0\0\0\0\200\77\0\0\0\0\0\377'
  printf '\3\0\0\0\0\1\0\0\0\2\0\0\0'
} > "$scratch/b.ply"
seed binary-triangle ply "$scratch/b.ply"
printf "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n" > "$scratch/t.stl"
seed text-triangle stl "$scratch/t.stl"
{
  head -c 80 /dev/zero
  printf '\1\0\0\0' # one facet: normal, three corners, attribute word
  printf '\0\0\0\0\0\0\0\0\0\0\200\77'
  printf '\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\0\0\200\77\0\0\0\0\0\0\0\0'
  printf '\0\0\0\0\0\0\200\77\0\0\0\0'
  printf '\0\0'
} > "$scratch/b.stl"
seed binary-triangle stl "$scratch/b.stl"
printf "OFF\n3 1 0\n${triangle_text}3 0 1 2\n" > "$scratch/t.off"
seed triangle off "$scratch/t.off"
printf "COFF\n4 2 0\n0 0 0 255 0 0 255\n1 0 0 0 255 0 255\n0 1 0 0 0 255 255\n1 1 0 9 9 9 255\n4 0 1 3 2\n3 0 1 2\n" > "$scratch/c.off"
seed colored-quad off "$scratch/c.off"
printf "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n" > "$scratch/t.obj"
seed triangle obj "$scratch/t.obj"

# Debian's models.
if [[ -d $models ]]; then
  for family in "${families[@]}"; do
    while IFS= read -r -d '' file; do
      name=$(basename "$(dirname "$file")")-$(basename "$file")
      name=${name%.*}
      if [[ $family == gltf ]]; then
        inline_buffers "$file" > "$scratch/model.gltf" 2>/dev/null || continue
        seed "model-$name" gltf "$scratch/model.gltf"
      else
        seed "model-$name" "$family" "$file"
      fi
    done < <(find "$models" -type f -iname "*.$family" -size -${max_bytes}c -print0 | sort -z)
  done
fi
