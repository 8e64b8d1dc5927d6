#include "common/FaceIndexVerdict.h"

#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

using namespace QuorvelC_SDK_106;

namespace {

// Every channel that face corners index, with the face list that does it.
// Normals and UVs are read through the position faces when they have no faces
// of their own, vertex colours always are.
struct IndexedChannel {
    const char* faceList;
    uint32 (IPolyMesh::*numFaces)() const; // null: the channel has no list of its own
    const IPolyMesh::Face* (IPolyMesh::*faces)() const;
    const char* channel;
    uint32 (IPolyMesh::*channelSize)() const;
    bool positionFacesWhenNone;
};

constexpr IndexedChannel kIndexedChannels[] = {
    {"positionFaces", &IPolyMesh::GetNumPositionFaces, &IPolyMesh::GetPositionFaces, "positions",
     &IPolyMesh::GetNumPositions, false},
    {"normalFaces", &IPolyMesh::GetNumNormalFaces, &IPolyMesh::GetNormalFaces, "normals", &IPolyMesh::GetNumNormals,
     true},
    {"tangentFaces", &IPolyMesh::GetNumTangentFaces, &IPolyMesh::GetTangentFaces, "tangents",
     &IPolyMesh::GetNumTangents, false},
    {"binormalFaces", &IPolyMesh::GetNumBinormalFaces, &IPolyMesh::GetBinormalFaces, "binormals",
     &IPolyMesh::GetNumBinormals, false},
    {"uvFaces", &IPolyMesh::GetNumUVFaces, &IPolyMesh::GetUVFaces, "uvs", &IPolyMesh::GetNumUVs, true},
    {"positionFaces", nullptr, nullptr, "vertexColors", &IPolyMesh::GetNumVertexColors, true},
};

std::string NameOf(const IPolyMesh& mesh) {
    try {
        return mesh.GetName() != nullptr ? Utils::toUTF8(mesh.GetName()) : std::string();
    } catch (...) {
        return "?";
    }
}

// The first corner of faces[0 .. count) at or beyond size. A face has the
// corners of the position face at its place (three, or four for a quad),
// its own beyond the position faces.
std::optional<BadFaceIndex> FirstOutside(const IPolyMesh& mesh, const IPolyMesh::Face* faces, uint32 count,
                                         uint32 size) {
    const uint32 numShapes = mesh.GetNumPositionFaces();
    const IPolyMesh::Face* shapes = mesh.GetPositionFaces();
    for (uint32 f = 0; f < count; ++f) {
        const unsigned corners = (f < numShapes ? shapes[f] : faces[f]).GetNumCorners();
        for (unsigned k = 0; k < corners; ++k) {
            const uint32 index = faces[f].GetIndex(k);
            if (index >= size) {
                BadFaceIndex bad;
                bad.face = f;
                bad.corner = k;
                bad.index = index;
                bad.channelSize = size;
                return bad;
            }
        }
    }
    return std::nullopt;
}

std::optional<BadFaceIndex> FirstInMesh(const IPolyMesh& mesh) {
    for (const IndexedChannel& row : kIndexedChannels) {
        const uint32 size = (mesh.*row.channelSize)();
        const uint32 own = row.numFaces != nullptr ? (mesh.*row.numFaces)() : 0;
        std::optional<BadFaceIndex> bad;
        const char* list = row.faceList;
        if (own > 0) {
            bad = FirstOutside(mesh, (mesh.*row.faces)(), own, size);
        } else if (row.positionFacesWhenNone && size > 0) {
            list = "positionFaces";
            bad = FirstOutside(mesh, mesh.GetPositionFaces(), mesh.GetNumPositionFaces(), size);
        }
        if (bad) {
            bad->faceList = list;
            bad->channel = row.channel;
            return bad;
        }
    }
    return std::nullopt;
}

} // namespace

std::string BadFaceIndex::Message() const {
    return "mesh " + std::to_string(mesh) + " \"" + meshName + "\": " + faceList + " " + std::to_string(face) +
           ", corner " + std::to_string(corner) + " has index " + std::to_string(index) + ", but there are only " +
           std::to_string(channelSize) + " " + channel;
}

std::optional<BadFaceIndex> FindBadFaceIndex(const IGeometry& geometry) {
    for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
        const IPolyMesh* mesh = geometry.GetPolyMesh(i);
        if (mesh == nullptr) continue;
        std::optional<BadFaceIndex> bad = FirstInMesh(*mesh);
        if (bad) {
            bad->mesh = i;
            bad->meshName = NameOf(*mesh);
            return bad;
        }
    }
    return std::nullopt;
}

} // namespace sbm_tool
