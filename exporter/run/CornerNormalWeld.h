#pragma once

#include "max/Matrix3.h"
#include "max/Mesh.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The normals of every face corner of `mesh` (render normals built, faces
// checked), through the normal transform `normalTm` (NormalTransform) into
// file axes, made unit length, welded into `pm`'s normals by their
// four-decimal key, with the normal faces written to `normalFaces` (one per
// host face).
//
// The result is exactly that of welding GetCornerNormal's normal of every
// corner in face order. Two things make it cheaper without changing it: a
// vertex's only normal gives the same vector at every face there, so it is
// welded once (at its first corner); and the corners are taken in blocks,
// first working out each block's new normals and fetching their table slots
// ahead, then welding them in the same order as one by one.
void WeldCornerNormals(Mesh& mesh, const Matrix3& normalTm, QuorvelC_SDK_106::IPolyMesh& pm,
                       QuorvelC_SDK_106::IPolyMesh::Face* normalFaces);

} // namespace Quorvel_3dsmax_sbm_exporter
