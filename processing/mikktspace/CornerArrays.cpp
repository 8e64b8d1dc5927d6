#include "CornerArrays.h"

#include <string>

#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {

namespace {

[[noreturn]] void Reject(const char* what, uint32 face, uint32 corner, uint32 index, uint32 count) {
    throw Exception("Tangent basis: " + std::string(what) + " index " + std::to_string(index) + " of face " +
                    std::to_string(face) + ", corner " + std::to_string(corner) + ", is out of range (the mesh has " +
                    std::to_string(count) + ")");
}

} // namespace

void BuildCornerArrays(const IPolyMesh& mesh, bool readNormals, CornerArrays& out) {
    const uint32 faceCount = mesh.GetNumPositionFaces();
    const IPolyMesh::Face* posFaces = mesh.GetPositionFaces();
    const uint32 numPositions = mesh.GetNumPositions();
    const uint32 numNormals = mesh.GetNumNormals();
    const uint32 numUVs = mesh.GetNumUVs();
    const bool ownNormalFaces = mesh.GetNumNormalFaces() > 0;
    const bool ownUVFaces = mesh.GetNumUVFaces() > 0;
    if (readNormals && ownNormalFaces && mesh.GetNumNormalFaces() < faceCount)
        throw Exception("Tangent basis: the mesh has fewer normal faces than position faces");
    if (ownUVFaces && mesh.GetNumUVFaces() < faceCount)
        throw Exception("Tangent basis: the mesh has fewer UV faces than position faces");
    const IPolyMesh::Face* nrmFaces = ownNormalFaces ? mesh.GetNormalFaces() : posFaces;
    const IPolyMesh::Face* uvFaces = ownUVFaces ? mesh.GetUVFaces() : posFaces;
    const Vector* positions = mesh.GetPositions();
    const Vector* normals = mesh.GetNormals();
    const Vector2* uvs = mesh.GetUVs();

    uint64 cornerCount = 0;
    for (uint32 j = 0; j < faceCount; ++j)
        cornerCount += posFaces[j].IsQuad() ? 4u : 3u;
    // The result channels hold one entry more than there are corners.
    if (cornerCount >= 0xFFFFFFFFull) throw Exception("Tangent basis: the mesh has too many face corners");

    // One pass checks each index just before it is used and writes every
    // entry once.
    FreshMemory::Reserve(out.corners, static_cast<std::size_t>(cornerCount));
    out.corners.resize(static_cast<std::size_t>(cornerCount));
    FreshMemory::Reserve(out.faces, faceCount);
    out.faces.resize(faceCount);
    CornerEntry* corner = out.corners.data();
    FaceEntry* face = out.faces.data();
    uint32 next = 0;
    for (uint32 j = 0; j < faceCount; ++j) {
        const uint32 n = posFaces[j].IsQuad() ? 4u : 3u;
        face[j] = FaceEntry{next, n, j};
        for (uint32 k = 0; k < n; ++k, ++next) {
            const uint32 p = posFaces[j].GetIndex(k);
            if (p >= numPositions) Reject("position", j, k, p, numPositions);
            const uint32 u = uvFaces[j].GetIndex(k);
            if (u >= numUVs) Reject("UV", j, k, u, numUVs);
            CornerEntry& c = corner[next];
            c.position = positions[p];
            if (readNormals) {
                const uint32 q = nrmFaces[j].GetIndex(k);
                if (q >= numNormals) Reject("normal", j, k, q, numNormals);
                c.normal = normals[q];
            } else {
                c.normal = Vector(0.0f, 0.0f, 0.0f);
            }
            c.tangent = Vector(1.0f, 0.0f, 0.0f);
            c.bitangent = Vector(0.0f, 1.0f, 0.0f);
            c.magS = 0.0f;
            c.magT = 0.0f;
            c.texcoord = uvs[u];
        }
    }
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
