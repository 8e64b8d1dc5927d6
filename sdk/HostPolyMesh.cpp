#include "quorvel/HostPolyMesh.h"

#include "sdk/ChannelOps.h"

namespace QuorvelC_SDK_106 {

void HostPolyMesh::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

bool HostPolyMesh::SetName(const wchar_t* text) {
    try {
        name = text ? text : L"";
        return true;
    } catch (...) {
        return false;
    }
}

#define QV_DEFINE_BLOCK(Single, Plural, Type, member)                                                                  \
    bool HostPolyMesh::Add##Single(const Type& item) { return ChannelOps::Append(member, item); }                      \
    bool HostPolyMesh::Reserve##Plural(uint32 n) { return ChannelOps::Reserve(member, n); }                            \
    bool HostPolyMesh::Resize##Plural(uint32 n) { return ChannelOps::Resize(member, n); }

QV_DEFINE_BLOCK(Position, Positions, Vector, positions)
QV_DEFINE_BLOCK(Normal, Normals, Vector, normals)
QV_DEFINE_BLOCK(Binormal, Binormals, Vector, binormals)
QV_DEFINE_BLOCK(Tangent, Tangents, Vector, tangents)
QV_DEFINE_BLOCK(UV, UVs, Vector2, uvs)
QV_DEFINE_BLOCK(VertexColor, VertexColors, uint32, vertexColors)
QV_DEFINE_BLOCK(PositionFace, PositionFaces, Face, positionFaces)
QV_DEFINE_BLOCK(NormalFace, NormalFaces, Face, normalFaces)
QV_DEFINE_BLOCK(TangentFace, TangentFaces, Face, tangentFaces)
QV_DEFINE_BLOCK(BinormalFace, BinormalFaces, Face, binormalFaces)
QV_DEFINE_BLOCK(UVFace, UVFaces, Face, uvFaces)
QV_DEFINE_BLOCK(CageFace, CageFaces, CageFace, cageFaces)

#undef QV_DEFINE_BLOCK

} // namespace QuorvelC_SDK_106
