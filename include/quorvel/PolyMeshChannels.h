#pragma once

#include <vector>

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

// Every vertex channel and face list of a poly mesh, described once, in the
// order of an SBM mesh record. The library's code walks this table (through
// sdk/MeshChannels.h); nothing else lists the channels. One row:
//   X(Single, Plural, Type, member, label, role, faceList, faceUse, sbmSize, sbmSkip, copyText, resizeText)
// - Single, Plural: the names in the mesh's operations (AddUV, GetNumUVs).
// - Type, member: the element type and the poly mesh's storage of it.
// - label: the singular word of messages.
// - role: Vertex (a vertex channel), Faces (a face list), Cage (the cage faces).
// - faceList: the member of the face list whose corners index this channel.
// - faceUse: which faces a vertex channel is read through: Own (its face
//   list), OwnOrPositions (its face list, or the position faces when that is
//   empty and the channel is not), Positions (the position faces, when the
//   channel is not empty). Own for the face lists.
// - sbmSize: bytes of one element in an SBM file.
// - sbmSkip: the import option that passes the section over: TangentBasis
//   (normals, tangents, binormals), Tangents (tangents and binormals), UVs,
//   VertexColors; Never for sections that are always read.
// - copyText, resizeText: the triangulator's out-of-memory texts when moving
//   the channel or list whole, and when sizing a list for a split.
#define QV_POLY_MESH_CHANNELS(X)                                                                                       \
    X(Position, Positions, Vector, positions, "position", Vertex, positionFaces, Own, 12, Never,                       \
      "Cannot copy mesh points due to out of memory", nullptr)                                                         \
    X(Normal, Normals, Vector, normals, "normal", Vertex, normalFaces, OwnOrPositions, 12, TangentBasis,               \
      "Cannot copy mesh normals due to out of memory", nullptr)                                                        \
    X(Tangent, Tangents, Vector, tangents, "tangent", Vertex, tangentFaces, Own, 12, Tangents,                         \
      "Cannot copy mesh tangents due to out of memory", nullptr)                                                       \
    X(Binormal, Binormals, Vector, binormals, "binormal", Vertex, binormalFaces, Own, 12, Tangents,                    \
      "Cannot copy mesh biNormals due to out of memory", nullptr)                                                      \
    X(UV, UVs, Vector2, uvs, "UV", Vertex, uvFaces, OwnOrPositions, 8, UVs,                                            \
      "Cannot copy mesh UVs due to out of memory", nullptr)                                                            \
    X(VertexColor, VertexColors, uint32, vertexColors, "vertex colour", Vertex, positionFaces, Positions, 4,           \
      VertexColors, "Cannot copy mesh vcolors due to out of memory", nullptr)                                          \
    X(PositionFace, PositionFaces, IPolyMesh::Face, positionFaces, "position face", Faces, positionFaces, Own, 12,     \
      Never, "Cannot copy mesh point faces due to out of memory",                                                      \
      "Cannot resize mesh point faces due to out of memory")                                                           \
    X(NormalFace, NormalFaces, IPolyMesh::Face, normalFaces, "normal face", Faces, normalFaces, Own, 12, TangentBasis, \
      "Cannot copy mesh normal faces due to out of memory", "Cannot resize mesh normal faces due to out of memory")    \
    X(TangentFace, TangentFaces, IPolyMesh::Face, tangentFaces, "tangent face", Faces, tangentFaces, Own, 12,          \
      Tangents, "Cannot copy mesh tangent faces due to out of memory",                                                 \
      "Cannot resize mesh tangent faces due to out of memory")                                                         \
    X(BinormalFace, BinormalFaces, IPolyMesh::Face, binormalFaces, "binormal face", Faces, binormalFaces, Own, 12,     \
      Tangents, "Cannot copy mesh biNormal faces due to out of memory",                                                \
      "Cannot resize mesh biNormal faces due to out of memory")                                                        \
    X(UVFace, UVFaces, IPolyMesh::Face, uvFaces, "UV face", Faces, uvFaces, Own, 12, UVs,                              \
      "Cannot copy mesh UV faces due to out of memory", "Cannot resize mesh UV faces due to out of memory")            \
    X(CageFace, CageFaces, IPolyMesh::CageFace, cageFaces, "cage face", Cage, positionFaces, Own, 84, Never,           \
      "Cannot copy mesh cage faces due to out of memory", "Cannot resize mesh cage faces due to out of memory")

// The storage of a poly mesh of this library: one vector per row.
struct MeshStorage {
#define QV_STORAGE_MEMBER(Single, Plural, Type, member, ...) std::vector<Type> member;
    QV_POLY_MESH_CHANNELS(QV_STORAGE_MEMBER)
#undef QV_STORAGE_MEMBER
};

MeshStorage* StorageOf(IPolyMesh& mesh) noexcept;
const MeshStorage* StorageOf(const IPolyMesh& mesh) noexcept;

class HostPolyMesh;

// The part of a poly mesh that the library's own algorithms reach directly:
// StorageOf gives it for a mesh of this library, and null for any other.
// Only the library's poly mesh can be one.
class MeshStorageOwner {
protected:
    ~MeshStorageOwner() = default;
    MeshStorage storage;

private:
    MeshStorageOwner() = default;
    friend class HostPolyMesh;
    friend MeshStorage* StorageOf(IPolyMesh& mesh) noexcept;
    friend const MeshStorage* StorageOf(const IPolyMesh& mesh) noexcept;
};

} // namespace QuorvelC_SDK_106
