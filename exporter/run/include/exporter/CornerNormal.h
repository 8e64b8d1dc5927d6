#pragma once

#include "max/Mesh.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The unit normal at corner `nVertex` (0..2) of face `nFace`, in the mesh's
// own space, from the render normals that Mesh::checkNormals built:
// - no render vertex: the face's normal, computed now;
// - a normal specified for the vertex: that normal;
// - a faceted face (smoothing group 0) or a vertex without normals: the
//   face's stored normal;
// - one normal at the vertex: that normal;
// - several: the one whose smoothing group equals the face's, else the one
//   sharing a smoothing bit with the face (the group the face belongs to),
//   else the face's stored normal.
// The face index and corner must be valid and the face's vertices inside the
// mesh.
Point3 GetCornerNormal(Mesh* mesh, int nFace, int nVertex);

} // namespace Quorvel_3dsmax_sbm_exporter
