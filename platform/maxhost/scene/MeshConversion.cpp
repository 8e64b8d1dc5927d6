/*
 * Turns one assimp mesh into a host object: a TriObject when every kept face is a triangle,
 * otherwise a PolyObject. ConvertMesh welds the positions first, then KeptPolygons lists the
 * usable faces with two indices per corner: the welded vertex for the geometry and the file vertex
 * for what the file stores per vertex. Smoothing masks, map channels and explicit normals are
 * worked out next, and one of the two builders copies them all in. Because map and normal data are
 * reached through the file vertex, UV seams and hard edges survive the welding.
 */
#include "MeshConversion.h"

#include <cstring>
#include <limits>

#include <assimp/mesh.h>

#include "AxisConversion.h"
#include "PositionWeld.h"
#include "SmoothingGroups.h"
#include "max/MeshNormalSpec.h"
#include "max/PolyObject.h"
#include "max/TriObject.h"

namespace maxscene {

namespace {

constexpr int kColorChannel = 0;
constexpr int kUvChannel = 1;

// The map channels a file mesh fills: each with its values per file vertex.
struct FileChannel {
    int channel;
    std::vector<Point3> values;
};

// Takes the first colour set and the first UV set when the mesh has them; colour alpha is dropped.
// Values stay one per file vertex, unwelded, so the source indices of a PolygonList address them
// directly.
std::vector<FileChannel> FileChannels(const aiMesh& mesh) {
    std::vector<FileChannel> out;
    const std::uint32_t n = mesh.mNumVertices;
    if (mesh.mColors[0] != nullptr) {
        FileChannel c{kColorChannel, std::vector<Point3>(n)};
        for (std::uint32_t i = 0; i < n; ++i) c.values[i] = Point3(mesh.mColors[0][i].r, mesh.mColors[0][i].g, mesh.mColors[0][i].b);
        out.push_back(std::move(c));
    }
    if (mesh.mTextureCoords[0] != nullptr) {
        FileChannel c{kUvChannel, std::vector<Point3>(n)};
        for (std::uint32_t i = 0; i < n; ++i) c.values[i] = Point3(mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y, mesh.mTextureCoords[0][i].z);
        out.push_back(std::move(c));
    }
    return out;
}

// The file's normals as the mesh's explicit normals: at each host vertex,
// each distinct value (by its bits, in host axes) once, and the one each file
// vertex names. A vertex has few normals, so each is looked for among those
// of its own vertex only.
struct FileNormals {
    std::vector<Point3> values;
    // Index into `values` for each file vertex. Empty when the file has no normals, which is what
    // both builders test before they add any.
    std::vector<std::uint32_t> of;
};

FileNormals WeldNormals(const aiMesh& mesh, const WeldedPositions& weld) {
    FileNormals out;
    if (mesh.mNormals == nullptr) return out;
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    // Chains of normal ids: `firstAt` holds the first id at each welded vertex and `next[id]` the
    // one after it. If normals A and B are the first two found, both at vertex 0, then firstAt[0]
    // is 0, next[0] is 1 and next[1] is kNone.
    std::vector<std::uint32_t> firstAt(weld.verts.size(), kNone), next;
    out.of.resize(mesh.mNumVertices);
    for (std::uint32_t i = 0; i < mesh.mNumVertices; ++i) {
        const Point3 n = ToHost(mesh.mNormals[i]);
        // `link` points at the slot that holds an id, not at the id itself. When the walk ends on
        // kNone, writing through it appends the new normal, whether that slot is the chain's head
        // or a `next` entry.
        std::uint32_t* link = &firstAt[weld.of[i]];
        while (*link != kNone && std::memcmp(&out.values[*link], &n, sizeof n) != 0) link = &next[*link];
        std::uint32_t id = *link;
        if (id == kNone) {
            id = *link = static_cast<std::uint32_t>(out.values.size());
            out.values.push_back(n);
            next.push_back(kNone); // `link` may point into `next`: not used after this
        }
        out.of[i] = id;
    }
    return out;
}

// The faces kept, in host vertices; `triangles` tells whether all are.
PolygonList KeptPolygons(const aiMesh& mesh, const WeldedPositions& weld, bool& triangles) {
    PolygonList p;
    triangles = true;
    p.start.reserve(std::size_t(mesh.mNumFaces) + 1);
    p.vertex.reserve(std::size_t(mesh.mNumFaces) * 3);
    p.source.reserve(std::size_t(mesh.mNumFaces) * 3);
    for (std::uint32_t f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Points and lines have no area, so they are left out.
        if (face.mNumIndices < 3 || face.mIndices == nullptr) continue;
        bool inside = true;
        // One index out of range drops the whole face: the indices are used below to read
        // `weld.of`, which has one entry per file vertex.
        for (std::uint32_t c = 0; c < face.mNumIndices; ++c) inside = inside && face.mIndices[c] < mesh.mNumVertices;
        if (!inside) continue;
        // Counted for kept faces only, so a dropped line or point doesn't turn a triangle mesh
        // into a PolyObject.
        triangles = triangles && face.mNumIndices == 3;
        for (std::uint32_t c = 0; c < face.mNumIndices; ++c) {
            p.vertex.push_back(weld.of[face.mIndices[c]]);
            p.source.push_back(face.mIndices[c]);
        }
        // Closes the face. `start` already begins with 0, so a triangle followed by a quad gives
        // 0, 3, 7.
        p.start.push_back(static_cast<std::uint32_t>(p.vertex.size()));
    }
    return p;
}

// Needs a list of triangles only: corner k of face f is read at 3 * f + k without looking at
// `p.start`. Answers null, with the object deleted, when the mesh can't take the vertex or face
// count.
Object* MakeTriObject(const WeldedPositions& weld, const PolygonList& p, const std::vector<DWORD>& masks,
                      const std::vector<FileChannel>& channels, const FileNormals& normals) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    const int faces = static_cast<int>(p.FaceCount());
    if (!mesh.setNumVerts(static_cast<int>(weld.verts.size())) || !mesh.setNumFaces(faces)) {
        delete object;
        return nullptr;
    }
    std::copy(weld.verts.begin(), weld.verts.end(), mesh.verts);
    for (int f = 0; f < faces; ++f) {
        Face& face = mesh.faces[f];
        face.setVerts(p.vertex[3 * f], p.vertex[3 * f + 1], p.vertex[3 * f + 2]);
        face.setSmGroup(masks[f]);
        face.setEdgeVisFlags(1, 1, 1);
    }
    for (const FileChannel& c : channels) {
        mesh.setMapSupport(c.channel, TRUE);
        // A channel that can't get its map vertices is skipped; the object is still built.
        if (!mesh.setNumMapVerts(c.channel, static_cast<int>(c.values.size()))) continue;
        std::copy(c.values.begin(), c.values.end(), mesh.mapVerts(c.channel));
        TVFace* mapFaces = mesh.mapFaces(c.channel);
        // Map faces name file vertices, not welded ones: two corners at one welded vertex may
        // carry different UVs.
        for (int f = 0; f < faces; ++f) mapFaces[f].setTVerts(p.source[3 * f], p.source[3 * f + 1], p.source[3 * f + 2]);
    }
    if (!normals.of.empty()) {
        mesh.SpecifyNormals();
        MeshNormalSpec& normalSet = *mesh.GetSpecifiedNormals();
        if (normalSet.SetNumNormals(static_cast<int>(normals.values.size())) && normalSet.SetNumFaces(faces)) {
            std::copy(normals.values.begin(), normals.values.end(), normalSet.GetNormalArray());
            normalSet.MakeNormalsExplicit(false, nullptr, true);
            for (int f = 0; f < faces; ++f)
                for (int k = 0; k < 3; ++k)
                    normalSet.SetNormalIndex(f, k, static_cast<int>(normals.of[p.source[3 * std::size_t(f) + k]]));
        } else {
            // Without room for the whole set the mesh gives up its explicit normals, and the
            // smoothing masks set above remain.
            mesh.ClearSpecifiedNormals();
        }
    }
    return object;
}

// Takes faces of any corner count, each read from the half-open range start[f] to start[f + 1].
// Geometry, map and normal polygons are cut from the same ranges, so corner c of a face is the
// same corner in all of them.
Object* MakePolyObject(const WeldedPositions& weld, const PolygonList& p, const std::vector<DWORD>& masks,
                       const std::vector<FileChannel>& channels, const FileNormals& normals) {
    auto* object = new PolyObject();
    object->verts = weld.verts;
    object->faces.resize(p.FaceCount());
    for (std::uint32_t f = 0; f < p.FaceCount(); ++f) {
        object->faces[f].corners.assign(p.vertex.begin() + p.start[f], p.vertex.begin() + p.start[f + 1]);
        object->faces[f].smGroup = masks[f];
    }
    for (const FileChannel& c : channels) {
        PolyObject::MapChannel map;
        map.channel = c.channel;
        map.verts = c.values;
        map.polygons.resize(p.FaceCount());
        for (std::uint32_t f = 0; f < p.FaceCount(); ++f)
            map.polygons[f].assign(p.source.begin() + p.start[f], p.source.begin() + p.start[f + 1]);
        object->maps.push_back(std::move(map));
    }
    if (!normals.of.empty()) {
        object->normals = normals.values;
        object->normalPolygons.resize(p.FaceCount());
        for (std::uint32_t f = 0; f < p.FaceCount(); ++f)
            for (std::uint32_t c = p.start[f]; c < p.start[f + 1]; ++c)
                object->normalPolygons[f].push_back(static_cast<int>(normals.of[p.source[c]]));
    }
    return object;
}

} // namespace

// Answers null when the mesh has no vertices or faces, is too large, or keeps no face after
// filtering.
Object* ConvertMesh(const aiMesh& mesh) {
    if (mesh.mVertices == nullptr || mesh.mFaces == nullptr) return nullptr;
    // Host counts are ints.
    constexpr unsigned kLimit = unsigned(std::numeric_limits<int>::max() / 4);
    // The quarter also leaves room for the int arithmetic on triangle corners: with 536870911
    // faces the last corner is 3 * 536870910 + 2 = 1610612732, still below the int maximum.
    if (mesh.mNumVertices > kLimit || mesh.mNumFaces > kLimit) return nullptr;
    const WeldedPositions weld = WeldPositions(mesh.mVertices, mesh.mNumVertices);
    bool triangles = true;
    const PolygonList polygons = KeptPolygons(mesh, weld, triangles);
    if (polygons.FaceCount() == 0) return nullptr;
    const std::vector<DWORD> masks =
        DeriveSmoothingGroups(polygons, static_cast<std::uint32_t>(weld.verts.size()), mesh.mNormals);
    const std::vector<FileChannel> channels = FileChannels(mesh);
    const FileNormals normals = WeldNormals(mesh, weld);
    return triangles ? MakeTriObject(weld, polygons, masks, channels, normals)
                     : MakePolyObject(weld, polygons, masks, channels, normals);
}

} // namespace maxscene
