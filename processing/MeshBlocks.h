/*
 * Describes mesh channels and face lists as constant records of function pointers, element size
 * and message texts. Code holding a pointer to such a record can count, resize, copy or clear the
 * data without knowing its element type. A whole-list copy asks the source for its count, resizes
 * the target, then fetches the write pointer and copies count times elementSize bytes.
 */
#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106::MeshBlocks {

// One channel or face list of a mesh, reached through the mesh's block
// operations so that the triangulator can treat them alike and copy them as
// raw bytes. The texts are the failure messages of the triangulator.
struct Block {
    const char* name;        // singular, for messages: "UV face"
    const char* copyError;   // resizing the target for a whole-list copy failed
    // Null for the vertex channels below, which carry only a copy message, so check it before
    // building a string from it.
    const char* resizeError; // resizing the target to the triangle count failed
    // Size of one record in bytes. Widen the count before multiplying, since both factors are 32
    // bits wide.
    unsigned elementSize;
    uint32 (*count)(const IPolyMesh&);
    const void* (*read)(const IPolyMesh&);
    // Fetch this pointer after resizing, because a resize may move the storage.
    void* (*write)(IPolyMesh&);
    // A false result means there was no room; the caller picks the message to throw.
    bool (*resize)(IPolyMesh&, uint32);
    void (*clear)(IPolyMesh&);
};

// Pastes the plural into the accessor names, so UVs yields GetNumUVs, GetUVs, ResizeUVs and
// ClearUVs. The lambdas capture nothing, which is what lets them convert to plain function
// pointers.
#define QV_MESH_BLOCK(Plural, Type, label, copyText, resizeText)                                                       \
    Block {                                                                                                            \
        label, copyText, resizeText, sizeof(Type), [](const IPolyMesh& m) { return m.GetNum##Plural(); },              \
            [](const IPolyMesh& m) -> const void* { return m.Get##Plural(); },                                         \
            [](IPolyMesh& m) -> void* { return m.Get##Plural(); },                                                     \
            [](IPolyMesh& m, uint32 n) { return m.Resize##Plural(n); }, [](IPolyMesh& m) { m.Clear##Plural(); }        \
    }

inline constexpr Block kPositionFaces =
    QV_MESH_BLOCK(PositionFaces, IPolyMesh::Face, "position face", "Cannot copy mesh point faces due to out of memory",
                  "Cannot resize mesh point faces due to out of memory");
inline constexpr Block kNormalFaces =
    QV_MESH_BLOCK(NormalFaces, IPolyMesh::Face, "normal face", "Cannot copy mesh normal faces due to out of memory",
                  "Cannot resize mesh normal faces due to out of memory");
inline constexpr Block kBinormalFaces = QV_MESH_BLOCK(BinormalFaces, IPolyMesh::Face, "binormal face",
                                                      "Cannot copy mesh biNormal faces due to out of memory",
                                                      "Cannot resize mesh biNormal faces due to out of memory");
inline constexpr Block kTangentFaces =
    QV_MESH_BLOCK(TangentFaces, IPolyMesh::Face, "tangent face", "Cannot copy mesh tangent faces due to out of memory",
                  "Cannot resize mesh tangent faces due to out of memory");
inline constexpr Block kUVFaces =
    QV_MESH_BLOCK(UVFaces, IPolyMesh::Face, "UV face", "Cannot copy mesh UV faces due to out of memory",
                  "Cannot resize mesh UV faces due to out of memory");
// Cage faces have their own record type, so their element size must come from CageFace and not
// from Face.
inline constexpr Block kCageFaces =
    QV_MESH_BLOCK(CageFaces, IPolyMesh::CageFace, "cage face", "Cannot copy mesh cage faces due to out of memory",
                  "Cannot resize mesh cage faces due to out of memory");

inline constexpr Block kPositions =
    QV_MESH_BLOCK(Positions, Vector, "position", "Cannot copy mesh points due to out of memory", nullptr);
inline constexpr Block kNormals =
    QV_MESH_BLOCK(Normals, Vector, "normal", "Cannot copy mesh normals due to out of memory", nullptr);
inline constexpr Block kBinormals =
    QV_MESH_BLOCK(Binormals, Vector, "binormal", "Cannot copy mesh biNormals due to out of memory", nullptr);
inline constexpr Block kTangents =
    QV_MESH_BLOCK(Tangents, Vector, "tangent", "Cannot copy mesh tangents due to out of memory", nullptr);
inline constexpr Block kUVs = QV_MESH_BLOCK(UVs, Vector2, "UV", "Cannot copy mesh UVs due to out of memory", nullptr);
// Each colour is a single uint32, so 100 colours are copied as 400 bytes.
inline constexpr Block kVertexColors =
    QV_MESH_BLOCK(VertexColors, uint32, "vertex colour", "Cannot copy mesh vcolors due to out of memory", nullptr);

#undef QV_MESH_BLOCK

} // namespace QuorvelC_SDK_106::MeshBlocks
