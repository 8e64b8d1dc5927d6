#pragma once

#include <string>
#include <vector>

#include "scenefiles/SceneFormats.h"

namespace scenefiles {

// Adds a TANGENT attribute (VEC4 floats) to the first primitive of mesh i of
// the glTF file just written at path, for every non-empty tangents[i] (four
// floats per vertex, in the exporter's vertex order). The values go to the
// end of the first buffer. Returns what went wrong, "" on success.
std::string AddGltfTangents(const std::string& path, TangentPatch kind, const std::vector<std::vector<float>>& tangents);

} // namespace scenefiles
