// The flat working copy of a mesh that the tangent basis calculation and the
// texel-size average read: one entry per face corner and one per face.
#pragma once

#include <vector>

#include "quorvel/sdk.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {

// Both entry types start unset (no zero fill of large arrays); the builder
// writes every field. A corner entry fills one cache line exactly, so that
// reading a corner's values costs one line.
struct alignas(64) CornerEntry {
    CornerEntry() noexcept {}
    Vector position;
    Vector normal;
    Vector tangent;   // (1, 0, 0) until the generator sets it
    Vector bitangent; // (0, 1, 0) until the generator sets it
    float magS;       // 1 until the generator sets it
    float magT;       // 1 until the generator sets it
    Vector2 texcoord;
};
static_assert(sizeof(CornerEntry) == 64, "a corner entry is one cache line");

struct FaceEntry {
    FaceEntry() noexcept {}
    FaceEntry(uint32 first, uint32 count, uint32 face) noexcept
        : firstCorner(first), cornerCount(count), positionFace(face) {}
    uint32 firstCorner;
    uint32 cornerCount; // 3 or 4
    uint32 positionFace;
};

struct CornerArrays {
    std::vector<CornerEntry> corners;
    std::vector<FaceEntry> faces;
};

// Fills the arrays from every position face of the mesh, with normals and UVs
// named by the normal and UV faces, or by the position indices when the mesh
// has no such faces. Every index is checked against its channel before it is
// read; a mesh that names an element it lacks raises Exception with a text
// saying which, and the arrays are then to be discarded. The mesh is only
// read. With readNormals false the normals are left zero and not checked.
// Parts of the face list are filled on threads of their own (ThreadSetting).
void BuildCornerArrays(const IPolyMesh& mesh, bool readNormals, CornerArrays& out);

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
