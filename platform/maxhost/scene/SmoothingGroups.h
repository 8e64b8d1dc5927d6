#pragma once

#include <cstdint>
#include <vector>

#include <assimp/types.h>

#include "max/MaxTypes.h"

namespace maxscene {

// Polygons of a mesh: face f has the corners corners[start[f] .. start[f+1]),
// each naming a welded vertex (vertex) and the file vertex it came from
// (source), whose normal it carries.
struct PolygonList {
    std::vector<std::uint32_t> start{0};
    std::vector<std::uint32_t> vertex;
    std::vector<std::uint32_t> source;
    std::uint32_t FaceCount() const { return static_cast<std::uint32_t>(start.size() - 1); }
};

// Smoothing masks, one per face, under which the host's render normals give
// the file's hard and soft edges back. Two faces that meet across an edge
// with the same file normal at both of its ends (on each face's own corner)
// are smoothed together; faces smoothed together, directly or through
// others, form a region, and each region gets one bit. A region never holds
// two corners at one vertex with different normals: where joining across
// every such edge would make one (a crease that ends inside the surface),
// each join that would is left out, and a face with two corners at one
// vertex whose normals differ stays alone, so that faces with different
// normals at a vertex get different bits. Bits are chosen
// greedily, region by region in order of their first face: the lowest bit
// that no region sharing a vertex with it has, so that the render normal at
// every vertex averages exactly one region's faces; when all 32 are taken
// there, the lowest bit no region across one of its edges has; failing that,
// bit 0. Without normals (null) every face gets mask 1.
std::vector<DWORD> DeriveSmoothingGroups(const PolygonList& polygons, std::uint32_t vertexCount,
                                         const aiVector3D* normals);

} // namespace maxscene
