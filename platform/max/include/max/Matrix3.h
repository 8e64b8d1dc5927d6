#pragma once

#include "Point3.h"

// An affine transform of four rows: three axes and the translation. Points
// are row vectors: p * M = p.x * row0 + p.y * row1 + p.z * row2 + row3.
// Composition A * B applies A first, then B.
class Matrix3 {
public:
    Matrix3();  // the identity
    Matrix3(const Point3& row0, const Point3& row1, const Point3& row2, const Point3& row3);

    Point3 GetRow(int i) const { return rows_[i & 3]; }
    void SetRow(int i, const Point3& row) { rows_[i & 3] = row; }
    Point3 GetTrans() const { return rows_[3]; }
    void SetTrans(const Point3& t) { rows_[3] = t; }

    void IdentityMatrix();      // becomes the identity
    void NoTrans();             // translation becomes zero
    bool IsIdentity() const;

    Point3 PointTransform(const Point3& p) const;   // p * M (with translation)
    Point3 VectorTransform(const Point3& v) const;  // v * M without translation

    Matrix3 operator*(const Matrix3& m) const;      // this first, then m
    Matrix3& operator*=(const Matrix3& m) { return *this = *this * m; }
    friend bool operator==(const Matrix3&, const Matrix3&) = default;

    // Transforms of our own for building scenes.
    static Matrix3 Translation(const Point3& t);
    static Matrix3 Scaling(const Point3& s);
    // Rotation about the z axis by `radians`, counter-clockwise seen from +z.
    static Matrix3 RotationZ(float radians);

private:
    Point3 rows_[4];
};

inline Point3 operator*(const Point3& p, const Matrix3& m) { return m.PointTransform(p); }
