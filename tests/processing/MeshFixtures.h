#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "quorvel/sdk.h"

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

// Every channel and face list of a mesh as raw bytes, to show that an
// operation changed nothing, or moved something bit for bit.
struct MeshBytes {
    std::vector<std::vector<unsigned char>> blocks;
    bool operator==(const MeshBytes&) const = default;

    explicit MeshBytes(const IPolyMesh& m) {
        Add(m.GetPositions(), m.GetNumPositions());
        Add(m.GetNormals(), m.GetNumNormals());
        Add(m.GetBinormals(), m.GetNumBinormals());
        Add(m.GetTangents(), m.GetNumTangents());
        Add(m.GetUVs(), m.GetNumUVs());
        Add(m.GetVertexColors(), m.GetNumVertexColors());
        Add(m.GetPositionFaces(), m.GetNumPositionFaces());
        Add(m.GetNormalFaces(), m.GetNumNormalFaces());
        Add(m.GetBinormalFaces(), m.GetNumBinormalFaces());
        Add(m.GetTangentFaces(), m.GetNumTangentFaces());
        Add(m.GetUVFaces(), m.GetNumUVFaces());
        Add(m.GetCageFaces(), m.GetNumCageFaces());
    }

    bool Empty() const {
        for (const auto& b : blocks)
            if (!b.empty()) return false;
        return true;
    }

private:
    template <class T> void Add(const T* data, uint32 n) {
        std::vector<unsigned char> bytes(sizeof(T) * n);
        if (n != 0) std::memcpy(bytes.data(), data, bytes.size());
        blocks.push_back(std::move(bytes));
    }
};

} // namespace QuorvelTest
