#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_convert {

struct SceneToGeometryOptions {
    // Every mesh instance into one poly mesh of this name; otherwise one poly
    // mesh per instance, named after its node.
    bool merge = false;
    std::string mergedName;
    // A scene of the same meshes and faces whose positions are the cage.
    const aiScene* cage = nullptr;
};

// Adds the scene's mesh instances to the geometry as poly meshes, placed in
// the world (see PolyMeshBuilder for what each keeps). Quads stay quads.
// Returns the error text, "" on success; what was passed over is added to
// warnings. A scene with nothing convertible is an error. The progress
// callback (may be null) hears of each instance; answering false stops the
// work with "Aborted by user".
std::string SceneToGeometry(const aiScene& scene, const SceneToGeometryOptions& options,
                            QuorvelC_SDK_106::IGeometry& geometry, std::vector<std::string>& warnings,
                            QuorvelC_SDK_106::IProgressCallback* progress = nullptr);

} // namespace sbm_convert
