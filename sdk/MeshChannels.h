#pragma once

// The channel table of quorvel/PolyMeshChannels.h as data the code walks:
// one Channel per row, with the row's operations through the mesh interface
// (for a mesh of any library) and through the storage (for one of ours).

#include <cstddef>
#include <utility>

#include "quorvel/PolyMeshChannels.h"

namespace QuorvelC_SDK_106::MeshChannels {

enum class Role { Vertex, Faces, Cage };
enum class FaceUse { Own, OwnOrPositions, Positions };
enum class SbmSkip { Never, TangentBasis, Tangents, UVs, VertexColors };

// The rows by their storage member's name: Id::uvFaces.
enum class Id : unsigned {
#define QV_CHANNEL_ID(Single, Plural, Type, member, ...) member,
    QV_POLY_MESH_CHANNELS(QV_CHANNEL_ID)
#undef QV_CHANNEL_ID
};

struct Channel {
    Id id;
    const char* label;  // "UV face"
    const char* member; // "uvFaces", also the section's name in reports
    Role role;
    Id faceList; // the face list indexing a vertex channel; a face list's own id
    FaceUse faceUse;
    unsigned elementSize;
    unsigned sbmSize;
    SbmSkip sbmSkip;
    const char* copyText;
    const char* resizeText;

    uint32 (*count)(const IPolyMesh&);
    const void* (*read)(const IPolyMesh&);
    void* (*write)(IPolyMesh&);
    bool (*resize)(IPolyMesh&, uint32);
    void (*clear)(IPolyMesh&);
    // The elements held in a storage.
    std::size_t (*stored)(const MeshStorage&) noexcept;
    // Hands the storage to another mesh's storage, leaving from empty.
    void (*move)(MeshStorage& from, MeshStorage& to) noexcept;
};

#define QV_CHANNEL_ROW(Single, Plural, Type, member_, label_, role_, faceList_, faceUse_, sbmSize_, sbmSkip_,          \
                       copyText_, resizeText_)                                                                         \
    Channel{Id::member_,                                                                                               \
            label_,                                                                                                    \
            #member_,                                                                                                  \
            Role::role_,                                                                                               \
            Id::faceList_,                                                                                             \
            FaceUse::faceUse_,                                                                                         \
            sizeof(Type),                                                                                              \
            sbmSize_,                                                                                                  \
            SbmSkip::sbmSkip_,                                                                                         \
            copyText_,                                                                                                 \
            resizeText_,                                                                                               \
            [](const IPolyMesh& m) { return m.GetNum##Plural(); },                                                     \
            [](const IPolyMesh& m) -> const void* { return m.Get##Plural(); },                                         \
            [](IPolyMesh& m) -> void* { return m.Get##Plural(); },                                                     \
            [](IPolyMesh& m, uint32 n) { return m.Resize##Plural(n); },                                                \
            [](IPolyMesh& m) { m.Clear##Plural(); },                                                                   \
            [](const MeshStorage& s) noexcept { return s.member_.size(); },                                            \
            [](MeshStorage& from, MeshStorage& to) noexcept {                                                          \
                to.member_ = std::move(from.member_);                                                                  \
                from.member_.clear();                                                                                  \
            }},

inline constexpr Channel kChannels[] = {QV_POLY_MESH_CHANNELS(QV_CHANNEL_ROW)};
#undef QV_CHANNEL_ROW

inline constexpr const Channel& Get(Id id) noexcept { return kChannels[static_cast<unsigned>(id)]; }

// Empties every channel and face list of mesh.
inline void EmptyAll(IPolyMesh& mesh) {
    for (const Channel& c : kChannels)
        c.clear(mesh);
}

} // namespace QuorvelC_SDK_106::MeshChannels
