/*
 * Validates face lists before other code uses their indices without bounds tests. One check
 * compares each used corner with the size of the channel it indexes, the other compares a list's
 * length with the mesh's position faces. Both report failure by throwing a message that starts
 * with the mesh's label.
 */
#include "processing/FaceIndexCheck.h"

#include <algorithm>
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

[[noreturn]] void ThrowBadIndex(const IPolyMesh& mesh, const char* listName, uint32 face, unsigned corner,
                                uint32 index, const char* channelName, uint32 channelSize) {
    throw Exception(MeshLabel(mesh) + ": " + listName + " " + std::to_string(face) + ", corner " +
                    std::to_string(corner) + " has index " + std::to_string(index) + ", but there are only " +
                    std::to_string(channelSize) + " " + channelName);
}

} // namespace

// The corner count comes from `shape`, not from `faces`, so `shape` must hold at least numFaces
// entries; this function does not check that.
void CheckCorners(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 numFaces,
                  const IPolyMesh::Face* shape, const char* channelName, uint32 channelSize) {
    for (uint32 i = 0; i < numFaces; ++i) {
        const uint32* words = faces[i].corners;
        const unsigned corners = 3u + (shape[i].corners[0] & 1u);
        // One test for the common case; the loop below only names the culprit.
        const uint32 largest = std::max(std::max(words[0], words[1]), std::max(words[2], corners == 4 ? words[3] : 0u));
        // Shifting drops the flag bit without changing which index is largest. Words 8, 3 and 5
        // give indices 4, 1 and 2; with four elements, 4 is out of range and corner 0 is reported.
        // An empty channel fails for any face.
        if ((largest >> 1) < channelSize) continue;
        for (unsigned k = 0; k < corners; ++k)
            if ((words[k] >> 1) >= channelSize)
                ThrowBadIndex(mesh, listName, i, k, words[k] >> 1, channelName, channelSize);
    }
}

// Pass listName in the singular, since the message appends the "s".
void CheckListLength(const IPolyMesh& mesh, const char* listName, uint32 numFaces) {
    const uint32 expected = mesh.GetNumPositionFaces();
    if (numFaces == expected) return;
    throw Exception(MeshLabel(mesh) + ": " + std::to_string(numFaces) + " " + listName + "s for " +
                    std::to_string(expected) + " position faces");
}

} // namespace QuorvelC_SDK_106::FaceIndexCheck
