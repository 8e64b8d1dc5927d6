#pragma once

#include <memory>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "quorvel/sdk/IGeometry.h"

namespace sbm_convert {

// The poly meshes of a geometry as scenes the exporter writes.
struct ExportScenes {
    std::unique_ptr<aiScene> meshes;
    // The same vertices and faces at the cage corners; only when asked for.
    std::unique_ptr<aiScene> cage;
    // Per mesh of `meshes`: four floats per vertex, the unit tangent and the
    // handedness (+1 or -1, the sign of the binormal against normal x tangent);
    // empty for a mesh without a tangent basis.
    std::vector<std::vector<float>> tangents;
};

// One mesh per poly mesh with faces, one vertex per distinct corner (position,
// normal, UV, tangent, binormal and colour, compared by their bits). The
// geometry must hold triangles only. Every face index is checked first.
// Returns the error text, "" on success; what was passed over goes to warnings.
std::string GeometryToScene(const QuorvelC_SDK_106::IGeometry& geometry, bool withCage, ExportScenes& scenes,
                            std::vector<std::string>& warnings);

} // namespace sbm_convert
