/*
 * Implements an affine transform as four rows used with row vectors: rows 0 to 2 hold the linear
 * part and row 3 the translation.
 */
#include "max/Matrix3.h"

#include <cmath>

Matrix3::Matrix3() {
    IdentityMatrix();
}

Matrix3::Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3)
    : rows_{row0, row1, row2, row3} {}

void Matrix3::IdentityMatrix() {
    rows_[0] = Point3(1, 0, 0);
    rows_[1] = Point3(0, 1, 0);
    rows_[2] = Point3(0, 0, 1);
    rows_[3] = Point3(0, 0, 0);
}

void Matrix3::NoTrans() {
    rows_[3] = Point3(0, 0, 0);
}

bool Matrix3::IsIdentity() const {
    return *this == Matrix3();
}

// Leaves row 3 out, so directions are unaffected by translation; PointTransform adds it.
Point3 Matrix3::VectorTransform(const Point3& v) const {
    return Point3(v.x * rows_[0].x + v.y * rows_[1].x + v.z * rows_[2].x,
                  v.x * rows_[0].y + v.y * rows_[1].y + v.z * rows_[2].y,
                  v.x * rows_[0].z + v.y * rows_[1].z + v.z * rows_[2].z);
}

Point3 Matrix3::PointTransform(const Point3& p) const {
    return VectorTransform(p) + rows_[3];
}

// The left matrix acts first: Translation(1,0,0) * Scaling(2,2,2) puts the origin at (2,0,0), the
// reverse order at (1,0,0).
Matrix3 Matrix3::operator*(const Matrix3& m) const {
    return Matrix3(m.VectorTransform(rows_[0]), m.VectorTransform(rows_[1]), m.VectorTransform(rows_[2]),
                   m.PointTransform(rows_[3]));
}

Matrix3 Matrix3::Translation(const Point3& t) {
    Matrix3 m;
    m.SetTrans(t);
    return m;
}

Matrix3 Matrix3::Scaling(const Point3& s) {
    return Matrix3(Point3(s.x, 0, 0), Point3(0, s.y, 0), Point3(0, 0, s.z), Point3(0, 0, 0));
}

// A positive quarter turn takes (1,0,0) to (0,1,0), within rounding.
Matrix3 Matrix3::RotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Matrix3(Point3(c, s, 0), Point3(-s, c, 0), Point3(0, 0, 1), Point3(0, 0, 0));
}
