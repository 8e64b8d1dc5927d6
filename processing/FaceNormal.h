#pragma once

#include <cfloat>
#include <cmath>

#include "quorvel/sdk/Vector.h"

namespace QuorvelC_SDK_106::FaceNormal {

// A normal being summed or normalised, kept in double precision.
struct Double3 {
    double x, y, z;
};

// (p1 - p0) x (p2 - p0) in double precision. Its length is twice the area of
// the triangle, so summing these weights each face by its area.
inline Double3 Cross(const Vector& p0, const Vector& p1, const Vector& p2) noexcept {
    const double e1x = double(p1.x) - double(p0.x), e1y = double(p1.y) - double(p0.y),
                 e1z = double(p1.z) - double(p0.z);
    const double e2x = double(p2.x) - double(p0.x), e2y = double(p2.y) - double(p0.y),
                 e2z = double(p2.z) - double(p0.z);
    return {e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x};
}

// Unit length in double precision, then single precision. A vector too short
// to divide by (a degenerate face, an untouched vertex) is kept as it is.
inline Vector ToUnitVector(Double3 n) noexcept {
    const double length = std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z);
    // Dividing by 1 keeps the vector exactly, without a branch.
    const double divisor = length > DBL_MIN ? length : 1.0;
    return Vector(float(n.x / divisor), float(n.y / divisor), float(n.z / divisor));
}

} // namespace QuorvelC_SDK_106::FaceNormal
