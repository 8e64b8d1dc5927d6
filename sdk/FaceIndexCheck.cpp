#include "sdk/FaceIndexCheck.h"

#include <stdexcept>
#include <string>

#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"

namespace QuorvelC_SDK_106::FaceIndexCheck {

namespace {

// The mesh's name for a message; a name that is not valid text must not hide
// the real problem behind a conversion error.
std::string MeshLabel(const IPolyMesh& mesh) {
    try {
        return "Mesh \"" + Utils::toUTF8(mesh.GetName()) + "\"";
    } catch (const std::range_error&) {
        return "A mesh with an unreadable name";
    }
}

[[noreturn]] void ThrowBadIndex(const IPolyMesh& mesh, const char* listName, uint32 face, unsigned corner, uint32 index,
                                const char* channelName, uint32 channelSize) {
    throw Exception(MeshLabel(mesh) + ": " + listName + " " + std::to_string(face) + ", corner " +
                    std::to_string(corner) + " has index " + std::to_string(index) + ", but there are only " +
                    std::to_string(channelSize) + " " + channelName);
}

} // namespace

void CheckCorners(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 numFaces,
                  const IPolyMesh::Face* shape, const char* channelName, uint32 channelSize) {
    // One branch-free pass for the common case of sound data; only a mesh that
    // fails is walked again to name the first culprit.
    uint32 bad = 0;
    for (uint32 i = 0; i < numFaces; ++i) {
        const uint32* w = faces[i].corners;
        const uint32 fourth = w[3] & (0u - (shape[i].corners[0] & 1u)); // 0 for a triangle
        bad |= uint32((w[0] >> 1) >= channelSize) | uint32((w[1] >> 1) >= channelSize) |
               uint32((w[2] >> 1) >= channelSize) | uint32((fourth >> 1) >= channelSize);
    }
    if (bad == 0) return;
    for (uint32 i = 0; i < numFaces; ++i) {
        const uint32* w = faces[i].corners;
        const unsigned corners = 3u + (shape[i].corners[0] & 1u);
        for (unsigned k = 0; k < corners; ++k)
            if ((w[k] >> 1) >= channelSize) ThrowBadIndex(mesh, listName, i, k, w[k] >> 1, channelName, channelSize);
    }
}

void CheckTriangles(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 numFaces) {
    for (uint32 i = 0; i < numFaces; ++i)
        if (faces[i].IsQuad())
            throw Exception(MeshLabel(mesh) + ": " + listName + " " + std::to_string(i) +
                            " is a quad, but the file holds triangles only (triangulate the mesh first)");
}

void CheckListLength(const IPolyMesh& mesh, const char* listName, uint32 numFaces) {
    const uint32 expected = mesh.GetNumPositionFaces();
    if (numFaces == expected) return;
    throw Exception(MeshLabel(mesh) + ": " + std::to_string(numFaces) + " " + listName + "s for " +
                    std::to_string(expected) + " position faces");
}

void ThrowUnstorableIndex(const IPolyMesh& mesh, const char* listName, uint32 face, unsigned corner, uint32 index) {
    throw Exception(MeshLabel(mesh) + ": " + listName + " " + std::to_string(face) + ", corner " +
                    std::to_string(corner) + " has index " + std::to_string(index) +
                    ", but a face index holds at most 2147483647");
}

} // namespace QuorvelC_SDK_106::FaceIndexCheck
