#include "CornerArrays.h"

#include <string>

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

    // Check everything before allocating or reading anything.
    uint64 cornerCount = 0;
    for (uint32 j = 0; j < faceCount; ++j) {
        const uint32 n = 3 + (posFaces[j].IsQuad() ? 1u : 0u);
        for (uint32 k = 0; k < n; ++k) {
            const uint32 p = posFaces[j].GetIndex(k);
            if (p >= numPositions) Reject("position", j, k, p, numPositions);
            if (readNormals) {
                const uint32 q = nrmFaces[j].GetIndex(k);
                if (q >= numNormals) Reject("normal", j, k, q, numNormals);
            }
            const uint32 u = uvFaces[j].GetIndex(k);
            if (u >= numUVs) Reject("UV", j, k, u, numUVs);
        }
        cornerCount += n;
    }
    // The result channels hold one entry more than there are corners.
    if (cornerCount >= 0xFFFFFFFFull) throw Exception("Tangent basis: the mesh has too many face corners");

    // Appending into reserved room writes every entry once (no zero fill).
    out.corners.clear();
    out.faces.clear();
    out.corners.reserve(static_cast<std::size_t>(cornerCount));
    out.faces.reserve(faceCount);
    uint32 next = 0;
    for (uint32 j = 0; j < faceCount; ++j) {
        const uint32 n = 3 + (posFaces[j].IsQuad() ? 1u : 0u);
        out.faces.push_back(FaceEntry{next, n, j});
        for (uint32 k = 0; k < n; ++k, ++next)
            out.corners.push_back(CornerEntry{positions[posFaces[j].GetIndex(k)],
                                              readNormals ? normals[nrmFaces[j].GetIndex(k)] : Vector(0.0f, 0.0f, 0.0f),
                                              Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), 0.0f, 0.0f,
                                              uvs[uvFaces[j].GetIndex(k)]});
    }
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
