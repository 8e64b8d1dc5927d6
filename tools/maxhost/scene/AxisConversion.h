#pragma once

#include <assimp/types.h>

#include "max/Matrix3.h"
#include "max/Point3.h"

namespace maxscene {

// Files are Y-up, the host Z-up: file (x, y, z) is host (x, -z, y).
inline Point3 ToHost(const aiVector3D& v) { return Point3(v.x, -v.z, v.y); }
inline aiVector3D ToFile(const Point3& p) { return aiVector3D(p.x, p.z, -p.y); }

// A file transform (column vectors, translation in the fourth column) as the
// host's matrix (row vectors) in host axes, and back. The projective row of a
// file matrix is dropped.
Matrix3 ToHost(const aiMatrix4x4& m);
aiMatrix4x4 ToFile(const Matrix3& m);

} // namespace maxscene
