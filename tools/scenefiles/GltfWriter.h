#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

#include "quorvel/sdk/IProgressCallback.h"

namespace scenefiles {

// Writes the scene as glTF 2.0 with exactly the vertices and triangles it
// holds: nothing is welded, reordered or dropped. Per mesh POSITION, NORMAL,
// TEXCOORD_0 (v turned to glTF's downward axis), COLOR_0 (the scene's
// sRGB-encoded colours as glTF's linear values) and, for every non-empty
// tangents[i], TANGENT (four floats per vertex). Normals are written as they
// are unless they are off unit length by more than glTF allows. The node tree
// keeps its names and local transforms; a node holding several meshes gets a
// child node per further mesh.
// binary: one .glb file; otherwise a .gltf text and "<stem>.bin" beside it.
// Returns the cause of a failure, "" on success; a progress callback that
// answers false sets `stopped` and nothing more is written.
std::string WriteGltf(const aiScene& scene, const std::vector<std::vector<float>>& tangents, const std::string& path,
                      bool binary, QuorvelC_SDK_106::IProgressCallback* progress, bool& stopped);

} // namespace scenefiles
