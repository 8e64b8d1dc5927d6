/*
 * Searches a geometry for face lists of the wrong length and for corner indices that point outside
 * their channel. The channel table decides which lists are looked at and which channel each one
 * indexes. Both searches skip null meshes and stop at the first finding. For a bad index the
 * report is filled in from the inside out: FirstOutside sets the numbers, FirstInMesh the list and
 * channel, and FindBadFaceIndex the mesh.
 */
#include "common/FaceIndexVerdict.h"

#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Utils.h"
#include "sdk/MeshChannels.h"

namespace sbm_tool {

using namespace QuorvelC_SDK_106;

namespace {

// A name that cannot be converted becomes "?", so the finding is still reported.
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
        // The position face decides the corner count: beside a position triangle, a fourth index
        // is not looked at. The bound check keeps `shapes` from being read past its end when the
        // list is longer.
        const unsigned corners = (f < numShapes ? shapes[f] : faces[f]).GetNumCorners();
        for (unsigned k = 0; k < corners; ++k) {
            const uint32 index = faces[f].GetIndex(k);
            // An index equal to the size is already outside: with 36 entries the last valid index
            // is 35.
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

// The vertex channels in the table's order, each through the faces its row
// names; reports name the lists and channels by their storage members.
std::optional<BadFaceIndex> FirstInMesh(const IPolyMesh& mesh) {
    using MeshChannels::FaceUse;
    const MeshChannels::Channel& positionFaces = MeshChannels::Get(MeshChannels::Id::positionFaces);
    for (const MeshChannels::Channel& c : MeshChannels::kChannels) {
        if (c.role != MeshChannels::Role::Vertex) continue;
        const uint32 size = c.count(mesh);
        const MeshChannels::Channel* list = &MeshChannels::Get(c.faceList);
        // The position faces stand in for channels that always use them, and for those whose own
        // list is empty.
        if (c.faceUse == FaceUse::Positions || (c.faceUse == FaceUse::OwnOrPositions && list->count(mesh) == 0)) {
            // An empty channel here is simply absent. Without this skip, the first position face
            // would be reported for each such channel.
            if (size == 0) continue;
            list = &positionFaces;
        }
        std::optional<BadFaceIndex> bad =
            FirstOutside(mesh, static_cast<const IPolyMesh::Face*>(list->read(mesh)), list->count(mesh), size);
        if (bad) {
            bad->faceList = list->member;
            bad->channel = c.member;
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

std::string BadListLength::Message() const {
    return "mesh " + std::to_string(mesh) + " \"" + meshName + "\": " + std::to_string(faces) + " " + faceList +
           " for " + std::to_string(positionFaces) + " positionFaces";
}

std::optional<BadListLength> FindBadListLength(const IGeometry& geometry) {
    for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
        const IPolyMesh* mesh = geometry.GetPolyMesh(i);
        if (mesh == nullptr) continue;
        const uint32 positionFaces = mesh->GetNumPositionFaces();
        for (const MeshChannels::Channel& c : MeshChannels::kChannels) {
            // The position faces are the yardstick, so comparing them with themselves is skipped.
            if (c.role != MeshChannels::Role::Vertex || c.faceList == MeshChannels::Id::positionFaces) continue;
            const MeshChannels::Channel& list = MeshChannels::Get(c.faceList);
            const uint32 faces = list.count(*mesh);
            // An empty list counts as absent: for 6 position faces, 0 normal faces pass and 5 are
            // reported.
            if (faces == 0 || faces == positionFaces) continue;
            BadListLength bad;
            bad.mesh = i;
            bad.meshName = NameOf(*mesh);
            bad.faceList = list.member;
            bad.faces = faces;
            bad.positionFaces = positionFaces;
            return bad;
        }
    }
    return std::nullopt;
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
