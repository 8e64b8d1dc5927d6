#pragma once

#include <string>

#include <assimp/scene.h>

#include "quorvel/sdk/IProgressCallback.h"

namespace scenefiles {

// Writes the scene as COLLADA 1.4.1 with exactly the vertices and triangles
// it holds: per mesh positions, normals, UV set 0 and colour set 0 with its
// alpha (R G B A), all indexed by one vertex index; the node tree with names
// and local matrices. No material is written (readers give their default,
// and an empty one makes Blender complain). Numbers read back to the bit.
// Returns the cause of a failure, "" on success; a progress callback that
// answers false sets `stopped` and nothing more is written.
std::string WriteCollada(const aiScene& scene, const std::string& path, QuorvelC_SDK_106::IProgressCallback* progress,
                         bool& stopped);

} // namespace scenefiles
