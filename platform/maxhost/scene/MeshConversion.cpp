#include "MeshConversion.h"

#include <limits>

#include <assimp/mesh.h>

#include "AxisConversion.h"
#include "PositionWeld.h"
#include "SmoothingGroups.h"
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

// The faces kept, in host vertices; `triangles` tells whether all are.
PolygonList KeptPolygons(const aiMesh& mesh, const WeldedPositions& weld, bool& triangles) {
    PolygonList p;
    triangles = true;
    p.start.reserve(std::size_t(mesh.mNumFaces) + 1);
    p.vertex.reserve(std::size_t(mesh.mNumFaces) * 3);
    p.source.reserve(std::size_t(mesh.mNumFaces) * 3);
    for (std::uint32_t f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices < 3 || face.mIndices == nullptr) continue;
        bool inside = true;
        for (std::uint32_t c = 0; c < face.mNumIndices; ++c) inside = inside && face.mIndices[c] < mesh.mNumVertices;
        if (!inside) continue;
        triangles = triangles && face.mNumIndices == 3;
        for (std::uint32_t c = 0; c < face.mNumIndices; ++c) {
            p.vertex.push_back(weld.of[face.mIndices[c]]);
            p.source.push_back(face.mIndices[c]);
        }
        p.start.push_back(static_cast<std::uint32_t>(p.vertex.size()));
    }
    return p;
}

Object* MakeTriObject(const WeldedPositions& weld, const PolygonList& p, const std::vector<DWORD>& masks,
                      const std::vector<FileChannel>& channels) {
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
        if (!mesh.setNumMapVerts(c.channel, static_cast<int>(c.values.size()))) continue;
        std::copy(c.values.begin(), c.values.end(), mesh.mapVerts(c.channel));
        TVFace* mapFaces = mesh.mapFaces(c.channel);
        for (int f = 0; f < faces; ++f) mapFaces[f].setTVerts(p.source[3 * f], p.source[3 * f + 1], p.source[3 * f + 2]);
    }
    return object;
}

Object* MakePolyObject(const WeldedPositions& weld, const PolygonList& p, const std::vector<DWORD>& masks,
                       const std::vector<FileChannel>& channels) {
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
    return object;
}

} // namespace

Object* ConvertMesh(const aiMesh& mesh) {
    if (mesh.mVertices == nullptr || mesh.mFaces == nullptr) return nullptr;
    // Host counts are ints.
    constexpr unsigned kLimit = unsigned(std::numeric_limits<int>::max() / 4);
    if (mesh.mNumVertices > kLimit || mesh.mNumFaces > kLimit) return nullptr;
    const WeldedPositions weld = WeldPositions(mesh.mVertices, mesh.mNumVertices);
    bool triangles = true;
    const PolygonList polygons = KeptPolygons(mesh, weld, triangles);
    if (polygons.FaceCount() == 0) return nullptr;
    const std::vector<DWORD> masks =
        DeriveSmoothingGroups(polygons, static_cast<std::uint32_t>(weld.verts.size()), mesh.mNormals);
    const std::vector<FileChannel> channels = FileChannels(mesh);
    return triangles ? MakeTriObject(weld, polygons, masks, channels) : MakePolyObject(weld, polygons, masks, channels);
}

} // namespace maxscene
