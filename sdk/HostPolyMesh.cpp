/*
 * Edits a mesh's name and its channels. The channel methods are generated from the channel table,
 * so a new row there brings its Add, Reserve and Resize with it.
 */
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

// The trailing ... takes the row's columns that are not needed here. The row for uvFaces, for
// instance, yields a ResizeUVFaces working on storage.uvFaces.
#define QV_DEFINE_BLOCK(Single, Plural, Type, member, ...)                                                             \
    bool HostPolyMesh::Add##Single(const Type& item) { return ChannelOps::Append(storage.member, item); }              \
    bool HostPolyMesh::Reserve##Plural(uint32 n) { return ChannelOps::Reserve(storage.member, n); }                    \
    bool HostPolyMesh::Resize##Plural(uint32 n) { return ChannelOps::Resize(storage.member, n); }
QV_POLY_MESH_CHANNELS(QV_DEFINE_BLOCK)
#undef QV_DEFINE_BLOCK

} // namespace QuorvelC_SDK_106
