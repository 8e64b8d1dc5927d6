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

// An array of n words whose pages are first touched by whoever fills it.
std::unique_ptr<uint32[]> Words(std::size_t n) {
    std::unique_ptr<uint32[]> words(new uint32[n]);
    FreshMemory::AdviseHugePages(words.get(), n * sizeof(uint32));
    return words;
}

// Whether the faces' corner indices (those the position faces have) agree.
bool SameIndices(const IPolyMesh::Face* a, const IPolyMesh::Face* b, uint32 first, uint32 end) {
    bool same = true;
    for (uint32 j = first; j < end; ++j) {
        const unsigned n = a[j].GetNumCorners();
        for (unsigned k = 0; k < n; ++k)
            same &= a[j].GetIndex(k) == b[j].GetIndex(k);
    }
    return same;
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

    // Parts of the face list are done on threads of their own: each counts
    // its corners and compares its normal and UV faces with its position
    // faces, then fills its faces' slots from its first slot on.
    const int threads = ThreadSetting();
    const int parts = PartsFor(faceCount, threads);
    std::vector<uint64> partCorners(static_cast<std::size_t>(parts) + 1, 0);
    std::vector<char> partNormalsAgree(static_cast<std::size_t>(parts), 1), partUVsAgree(partNormalsAgree);
    auto partFaces = [&](int p, uint32& first, uint32& end) {
        first = static_cast<uint32>(uint64{faceCount} * static_cast<uint64>(p) / static_cast<uint64>(parts));
        end = static_cast<uint32>(uint64{faceCount} * static_cast<uint64>(p + 1) / static_cast<uint64>(parts));
    };
    RunParts(parts, threads, [&](int p) {
        uint32 first, end;
        partFaces(p, first, end);
        uint64 n = 0;
        for (uint32 j = first; j < end; ++j)
            n += posFaces[j].GetNumCorners();
        partCorners[static_cast<std::size_t>(p) + 1] = n;
        if (readNormals && nrmFaces != posFaces)
            partNormalsAgree[static_cast<std::size_t>(p)] = SameIndices(posFaces, nrmFaces, first, end);
        if (uvFaces != posFaces) partUVsAgree[static_cast<std::size_t>(p)] = SameIndices(posFaces, uvFaces, first, end);
    });
    bool normalsAgree = true, uvsAgree = true;
    for (int p = 0; p < parts; ++p) {
        partCorners[static_cast<std::size_t>(p) + 1] += partCorners[static_cast<std::size_t>(p)];
        normalsAgree &= partNormalsAgree[static_cast<std::size_t>(p)] != 0;
        uvsAgree &= partUVsAgree[static_cast<std::size_t>(p)] != 0;
    }
    const uint64 cornerCount = partCorners[static_cast<std::size_t>(parts)];
    // The result channels hold one entry more than there are corners.
    if (cornerCount >= 0xFFFFFFFFull) throw Exception("Tangent basis: the mesh has too many face corners");

    out.faceCount = faceCount;
    out.cornerCount = static_cast<uint32>(cornerCount);
    out.firstCorner = Words(std::size_t{faceCount} + 1);
    out.ownPositionIndex = Words(cornerCount);
    if (readNormals && !normalsAgree) out.ownNormalIndex = Words(cornerCount);
    if (!uvsAgree) out.ownUVIndex = Words(cornerCount);
    uint32* first = out.firstCorner.get();
    uint32* posIndex = out.ownPositionIndex.get();
    uint32* nrmIndex = out.ownNormalIndex.get(); // null when shared
    uint32* uvIndex = out.ownUVIndex.get();      // null when shared
    first[faceCount] = out.cornerCount;
    out.positions = mesh.GetPositions();
    out.normals = readNormals ? mesh.GetNormals() : nullptr;
    out.uvs = mesh.GetUVs();
    out.positionIndex = posIndex;
    out.normalIndex = readNormals ? (nrmIndex != nullptr ? nrmIndex : posIndex) : nullptr;
    out.uvIndex = uvIndex != nullptr ? uvIndex : posIndex;

    // Each index is checked before it is stored. When several parts meet a
    // bad index, the first part's text comes out, so the text names the
    // first bad index in face order.
    RunParts(parts, threads, [&](int p) {
        uint32 firstFace, end;
        partFaces(p, firstFace, end);
        auto next = static_cast<uint32>(partCorners[static_cast<std::size_t>(p)]);
        for (uint32 j = firstFace; j < end; ++j) {
            const uint32 n = posFaces[j].GetNumCorners();
            first[j] = next;
            for (uint32 k = 0; k < n; ++k, ++next) {
                const uint32 q = posFaces[j].GetIndex(k);
                if (q >= numPositions) Reject("position", j, k, q, numPositions);
                const uint32 u = uvFaces[j].GetIndex(k);
                if (u >= numUVs) Reject("UV", j, k, u, numUVs);
                posIndex[next] = q;
                if (uvIndex != nullptr) uvIndex[next] = u;
                if (readNormals) {
                    const uint32 m = nrmFaces[j].GetIndex(k);
                    if (m >= numNormals) Reject("normal", j, k, m, numNormals);
                    if (nrmIndex != nullptr) nrmIndex[next] = m;
                }
            }
        }
    });
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
