#pragma once

#include <array>
#include <vector>

#include "quorvel/sdk/Vector.h"

namespace sbm_convert {

// Splits a polygon of five or more corners into triangles by ear clipping in
// the plane it faces most (a fan for a flat-less or very large polygon).
// Gives corner numbers (0 .. corners.size() - 1), each triangle in the
// polygon's own winding; always corners.size() - 2 triangles.
std::vector<std::array<unsigned, 3>> SplitPolygon(const std::vector<QuorvelC_SDK_106::Vector>& corners);

} // namespace sbm_convert
