// The corner numbering that the tangent basis calculation and the texel-size
// average work in, over the mesh's own vertex arrays: corner k of face j is
// slot firstCorner[j] + k, and each slot names its position, normal and UV
// by index (no values are copied).
#pragma once

#include <cstddef>
#include <memory>

#include "quorvel/sdk.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {

struct CornerArrays {
    uint32 faceCount = 0;
    uint32 cornerCount = 0;
    // faceCount + 1 entries: the first slot of each face, then cornerCount.
    std::unique_ptr<uint32[]> firstCorner;
    // The element of each slot in the mesh's arrays. A face list that agrees
    // with the position faces (or is absent) shares the position indices: the
    // pointers below then address the same array.
    std::unique_ptr<uint32[]> ownPositionIndex, ownNormalIndex, ownUVIndex;
    const uint32* positionIndex = nullptr;
    const uint32* normalIndex = nullptr; // null without normals
    const uint32* uvIndex = nullptr;
    const Vector* positions = nullptr;
    const Vector* normals = nullptr;
    const Vector2* uvs = nullptr;

    uint32 CornersOf(uint32 face) const { return firstCorner[face + 1] - firstCorner[face]; }
    const Vector& Position(uint32 slot) const { return positions[positionIndex[slot]]; }
    const Vector& Normal(uint32 slot) const { return normals[normalIndex[slot]]; }
    const Vector2& UV(uint32 slot) const { return uvs[uvIndex[slot]]; }
};

// Numbers every corner of the mesh's position faces, with normals and UVs
// named by the normal and UV faces, or by the position indices when the mesh
// has no such faces. Every index is checked against its channel; a mesh that
// names an element it lacks raises Exception with a text saying which (the
// first bad index in face order), and the arrays are then to be discarded.
// The mesh is only read, and must stay unchanged while the arrays are used.
// With readNormals false the normals are neither checked nor indexed. Parts
// of the face list are done on threads of their own (ThreadSetting).
void BuildCornerArrays(const IPolyMesh& mesh, bool readNormals, CornerArrays& out);

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
