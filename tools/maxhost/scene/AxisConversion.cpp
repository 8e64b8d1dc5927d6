#include "AxisConversion.h"

namespace maxscene {

// With A the axis change (host = A * file), the host matrix is A * M * A^T;
// its columns are the host's rows.
Matrix3 ToHost(const aiMatrix4x4& m) {
    const aiVector3D col[4] = {{m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}, {m.a4, m.b4, m.c4}};
    // Columns of M * A^T: A^T maps host axis x to file x, y to file -z, z to file y.
    return Matrix3(ToHost(col[0]), ToHost(aiVector3D(-col[2].x, -col[2].y, -col[2].z)), ToHost(col[1]), ToHost(col[3]));
}

aiMatrix4x4 ToFile(const Matrix3& m) {
    // Columns of the file matrix: file axis x is host x, file y is host z,
    // file z is host -y.
    const aiVector3D x = ToFile(m.GetRow(0)), y = ToFile(m.GetRow(2)), z = ToFile(-m.GetRow(1)),
                     t = ToFile(m.GetTrans());
    return aiMatrix4x4(x.x, y.x, z.x, t.x,
                       x.y, y.y, z.y, t.y,
                       x.z, y.z, z.z, t.z,
                       0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace maxscene
