#pragma once

#include "max/Mesh.h"

namespace Quorvel_3dsmax_sbm_exporter {

// Which stored vector a corner's normal comes from (GetCornerNormal is
// Normalize of it). A corner whose normal is its vertex's only normal gives
// the same result for every face at that vertex, which the extraction uses
// to weld each vertex normal once.
struct CornerNormalSource {
    enum Kind { Computed, VertexNormal, GroupNormal, FaceNormal };
    Kind kind;
    const Point3* normal; // null for Computed: the face normal is computed
};

CornerNormalSource ChooseCornerNormal(Mesh* mesh, int nFace, int nVertex);
Point3 NormalOf(Mesh* mesh, int nFace, const CornerNormalSource& source);

} // namespace Quorvel_3dsmax_sbm_exporter
