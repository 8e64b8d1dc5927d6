/*
 * Answers for a mesh list as a whole: its bounds are all zero, and triangulating changes no mesh
 * but sets an error text if the caller passed a string for it.
 */
#include "MeshListGeometry.h"

namespace quorvel_python {

using namespace QuorvelC_SDK_106;

void MeshListGeometry::ComputeBounds(Bounds& box, float& radius) const {
    box.min = box.max = box.center = box.halfExtents = Vector(0.0f, 0.0f, 0.0f);
    box.needsUpdate = false;
    radius = 0.0f;
}

void MeshListGeometry::Triangulate(ITriangulator*, IString* error, IProgressCallback*) {
    if (error != nullptr) error->SetUTF8("a list of meshes cannot be triangulated as a whole");
}

} // namespace quorvel_python
