#pragma once

#include <cstdint>
#include <vector>

#include <assimp/types.h>

#include "max/Point3.h"

namespace maxscene {

// File positions welded into host vertices: exactly equal positions (after
// the axis change, compared by their bits: 0 and -0 differ) become one vertex,
// numbered in order of first appearance.
struct WeldedPositions {
    std::vector<Point3> verts;       // host vertices
    std::vector<std::uint32_t> of;   // host vertex of each file position
};

WeldedPositions WeldPositions(const aiVector3D* positions, std::uint32_t count);

} // namespace maxscene
