#include "sdk/FaceIndexCheck.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"
#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106::FaceIndexCheck {

namespace {

// Lists of more than this many faces are checked in slices on several threads.
constexpr uint32 kFacesPerSlice = 1u << 20;
constexpr uint32 kMostSlices = 8;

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
    // The quad flags are or-ed without a branch, a large list in slices on
    // several threads; only a list that holds a quad is walked again, in
    // order, for its first one.
    auto anyQuad = [faces](uint32 first, uint32 end) noexcept {
        uint32 bits = 0;
        for (uint32 i = first; i < end; ++i)
            bits |= faces[i].corners[0];
        return (bits & 1u) != 0;
    };
    uint32 slices = numFaces / kFacesPerSlice;
    const auto processors = static_cast<uint32>(FreshMemory::Processors());
    if (slices > processors) slices = processors;
    if (slices > kMostSlices) slices = kMostSlices;
    bool quad = false;
    if (slices <= 1) {
        quad = anyQuad(0, numFaces);
    } else {
        auto bound = [&](uint32 k) { return static_cast<uint32>(uint64{numFaces} * k / slices); };
        char found[kMostSlices] = {};
        std::vector<std::thread> helpers;
        uint32 started = 0; // helpers take slices 1 .. started
        try {
            helpers.reserve(slices - 1);
            for (uint32 k = 1; k < slices; ++k, ++started)
                helpers.emplace_back([&, k] { found[k] = anyQuad(bound(k), bound(k + 1)) ? 1 : 0; });
        } catch (...) {
        }
        found[0] = anyQuad(bound(0), bound(1)) ? 1 : 0;
        for (uint32 k = started + 1; k < slices; ++k)
            found[k] = anyQuad(bound(k), bound(k + 1)) ? 1 : 0;
        for (std::thread& t : helpers)
            t.join();
        for (uint32 k = 0; k < slices; ++k)
            quad = quad || found[k] != 0;
    }
    if (!quad) return;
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
