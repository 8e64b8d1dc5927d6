#include "CornerArrays.h"

#include <string>
#include <vector>

#include "WorkerThreads.h"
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

    // Parts of the face list are done on threads of their own: each counts
    // its corners, then fills its faces and corners from its first corner on.
    const int threads = ThreadSetting();
    const int parts = PartsFor(faceCount, threads);
    std::vector<uint64> partCorners(static_cast<std::size_t>(parts) + 1, 0);
    auto partFaces = [&](int p, uint32& first, uint32& end) {
        first = static_cast<uint32>(uint64{faceCount} * static_cast<uint64>(p) / static_cast<uint64>(parts));
        end = static_cast<uint32>(uint64{faceCount} * static_cast<uint64>(p + 1) / static_cast<uint64>(parts));
    };
    RunParts(parts, threads, [&](int p) {
        uint32 first, end;
        partFaces(p, first, end);
        uint64 n = 0;
        for (uint32 j = first; j < end; ++j)
            n += posFaces[j].IsQuad() ? 4u : 3u;
        partCorners[static_cast<std::size_t>(p) + 1] = n;
    });
    for (int p = 0; p < parts; ++p)
        partCorners[static_cast<std::size_t>(p) + 1] += partCorners[static_cast<std::size_t>(p)];
    const uint64 cornerCount = partCorners[static_cast<std::size_t>(parts)];
    // The result channels hold one entry more than there are corners.
    if (cornerCount >= 0xFFFFFFFFull) throw Exception("Tangent basis: the mesh has too many face corners");

    FreshMemory::Reserve(out.corners, static_cast<std::size_t>(cornerCount));
    out.corners.resize(static_cast<std::size_t>(cornerCount));
    FreshMemory::Reserve(out.faces, faceCount);
    out.faces.resize(faceCount);
    CornerEntry* corner = out.corners.data();
    FaceEntry* face = out.faces.data();
    // Each index is checked just before it is used and every entry is written
    // once. When several parts meet a bad index, the first part's text comes
    // out, so the text names the first bad index in face order.
    RunParts(parts, threads, [&](int p) {
        uint32 first, end;
        partFaces(p, first, end);
        auto next = static_cast<uint32>(partCorners[static_cast<std::size_t>(p)]);
        for (uint32 j = first; j < end; ++j) {
            const uint32 n = posFaces[j].IsQuad() ? 4u : 3u;
            face[j] = FaceEntry{next, n, j};
            for (uint32 k = 0; k < n; ++k, ++next) {
                const uint32 q = posFaces[j].GetIndex(k);
                if (q >= numPositions) Reject("position", j, k, q, numPositions);
                const uint32 u = uvFaces[j].GetIndex(k);
                if (u >= numUVs) Reject("UV", j, k, u, numUVs);
                CornerEntry& c = corner[next];
                c.position = positions[q];
                if (readNormals) {
                    const uint32 m = nrmFaces[j].GetIndex(k);
                    if (m >= numNormals) Reject("normal", j, k, m, numNormals);
                    c.normal = normals[m];
                } else {
                    c.normal = Vector(0.0f, 0.0f, 0.0f);
                }
                c.tangent = Vector(1.0f, 0.0f, 0.0f);
                c.bitangent = Vector(0.0f, 1.0f, 0.0f);
                c.magS = 1.0f;
                c.magT = 1.0f;
                c.texcoord = uvs[u];
            }
        }
    });
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
