#pragma once

#include "quorvel/PolyMeshChannels.h"
#include "sdk/FaceIndexCheck.h"

namespace QuorvelC_SDK_106::VertexNormals {

// The position faces that vertex normals are computed from, and the number
// of positions they index.
struct PositionFaces {
    const IPolyMesh::Face* faces;
    uint32 numFaces; // 0 when there is nothing to compute
    uint32 numPositions;
};

// The storage's position faces after checking every corner against its
// positions (throws naming the first bad one). A mesh without positions or
// without faces gives no faces and is not checked.
inline PositionFaces CheckedPositionFaces(const MeshStorage& m, const IPolyMesh& mesh) {
    const uint32 numPositions = static_cast<uint32>(m.positions.size());
    const uint32 numFaces = static_cast<uint32>(m.positionFaces.size());
    if (numPositions == 0 || numFaces == 0) return {nullptr, 0, numPositions};
    const IPolyMesh::Face* faces = m.positionFaces.data();
    FaceIndexCheck::CheckCorners(mesh, "position face", faces, numFaces, faces, "positions", numPositions);
    return {faces, numFaces, numPositions};
}

} // namespace QuorvelC_SDK_106::VertexNormals
