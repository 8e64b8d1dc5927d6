#include "NormalTransform.h"

#include <algorithm>
#include <cmath>

#include "quorvel/MirroredFaces.h"

namespace Quorvel_3dsmax_sbm_exporter {

namespace {

struct Row {
    double x, y, z;
};

Row Of(const Point3& p) { return Row{p.x, p.y, p.z}; }

Row Cross(const Row& a, const Row& b) {
    return Row{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

QuorvelC_SDK_106::Vector AsVector(const Point3& p) { return QuorvelC_SDK_106::Vector(p.x, p.y, p.z); }

} // namespace

bool Mirrors(const Matrix3& tm) {
    return QuorvelC_SDK_106::IsMirroring(AsVector(tm.GetRow(0)), AsVector(tm.GetRow(1)), AsVector(tm.GetRow(2)));
}

Matrix3 NormalTransform(const Matrix3& tm) {
    // Points are row vectors (p * M), so the inverse transpose is the matrix
    // of cofactors divided by the determinant, and the cofactor rows are the
    // cross products of the other two rows.
    const Row r0 = Of(tm.GetRow(0)), r1 = Of(tm.GetRow(1)), r2 = Of(tm.GetRow(2));
    Row rows[3] = {Cross(r1, r2), Cross(r2, r0), Cross(r0, r1)};
    // Only the direction counts: the sign of the determinant, and a scale
    // that keeps the largest entry at one, so tiny or huge transforms
    // neither underflow nor overflow in single precision.
    double largest = 0.0;
    for (const Row& r : rows) largest = std::max({largest, std::fabs(r.x), std::fabs(r.y), std::fabs(r.z)});
    const double factor = (Mirrors(tm) ? -1.0 : 1.0) / (largest > 0.0 ? largest : 1.0);
    Point3 out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = Point3(static_cast<float>(rows[i].x * factor), static_cast<float>(rows[i].y * factor),
                        static_cast<float>(rows[i].z * factor));
    return Matrix3(out[0], out[1], out[2], Point3(0.0f, 0.0f, 0.0f));
}

} // namespace Quorvel_3dsmax_sbm_exporter
