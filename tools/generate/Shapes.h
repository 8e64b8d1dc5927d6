#pragma once

// Deterministic sample meshes for demos, benchmarks and tests.
#include <string>
#include <vector>

#include "quorvel/sdk/IPolyMesh.h"

namespace sbm_generate {

struct ShapeOptions {
    // Subdivisions along the shape's short side; the triangle count grows
    // with its square (a plane grid has 2 * size * size triangles).
    unsigned size = 16;
    bool normals = true;
    // Tangents and binormals along the texture's u and v directions.
    bool tangentBasis = false;
    // Opaque colours derived from the normals.
    bool vertexColors = false;
};

// "plane", "cube", "sphere", "torus".
const std::vector<std::string>& ShapeNames();

// Fills the empty mesh with the named shape: positions, UVs, position and UV
// faces and a cage always; the other channels as options asks. Every face
// list that is filled indexes the same vertices. Returns false for an
// unknown shape, a size of 0, or a channel that could not be allocated.
bool GenerateShape(const std::string& shape, const ShapeOptions& options, QuorvelC_SDK_106::IPolyMesh& mesh);

} // namespace sbm_generate
