#pragma once

#include "max/Matrix3.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The transform of normals under the node transform `tm`: the inverse
// transpose of its linear part, up to a positive factor (normals are made
// unit length after it), without translation. It is worked out from the
// cofactors, so a transform that flattens space still gives its normals a
// direction; a mirroring one keeps them pointing out of the surface.
Matrix3 NormalTransform(const Matrix3& tm);

// Whether `tm` mirrors: its linear part has a negative determinant.
bool Mirrors(const Matrix3& tm);

} // namespace Quorvel_3dsmax_sbm_exporter
