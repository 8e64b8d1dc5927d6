#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "quorvel/sdk.h"
#include "sdk/MeshChannels.h"

namespace QuorvelTest {

using namespace QuorvelC_SDK_106;

// A triangle (three indices) or a quad (four).
inline IPolyMesh::Face MakeFace(std::initializer_list<uint32> indices) {
    IPolyMesh::Face f;
    unsigned k = 0;
    for (uint32 index : indices)
        f.SetIndex(k++, index);
    f.SetQuad(k == 4);
    return f;
}

inline void AddFaces(IPolyMesh& mesh, bool (IPolyMesh::*add)(const IPolyMesh::Face&),
                     std::initializer_list<std::initializer_list<uint32>> faces) {
    for (auto f : faces)
        (mesh.*add)(MakeFace(f));
}

inline std::vector<uint32> Corners(const IPolyMesh::Face& f) {
    return {f.corners[0], f.corners[1], f.corners[2], f.corners[3]};
}

// Every channel and face list of a mesh as raw bytes, in table order (the
// vertex channels first), to show that an operation changed nothing, or
// moved something bit for bit.
struct MeshBytes {
    std::vector<std::vector<unsigned char>> blocks;
    bool operator==(const MeshBytes&) const = default;

    explicit MeshBytes(const IPolyMesh& m) {
        for (const MeshChannels::Channel& c : MeshChannels::kChannels) {
            const auto* data = static_cast<const unsigned char*>(c.read(m));
            blocks.emplace_back(data, data + std::size_t(c.count(m)) * c.elementSize);
        }
    }

    bool Empty() const {
        for (const auto& b : blocks)
            if (!b.empty()) return false;
        return true;
    }

};

} // namespace QuorvelTest
