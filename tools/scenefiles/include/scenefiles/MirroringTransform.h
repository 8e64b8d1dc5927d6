#pragma once

#include <assimp/matrix4x4.h>

#include "quorvel/MirroredFaces.h"

namespace scenefiles {

// Whether a scene file's node transform mirrors (see IsMirroring of the
// SDK); the images of the axes are the matrix's columns.
inline bool IsMirroring(const aiMatrix4x4& m) noexcept {
    using QuorvelC_SDK_106::Vector;
    return QuorvelC_SDK_106::IsMirroring(Vector(m.a1, m.b1, m.c1), Vector(m.a2, m.b2, m.c2), Vector(m.a3, m.b3, m.c3));
}

} // namespace scenefiles
