/*
 * Turns a host mesh, whose normals, UVs and colours are looked up per face corner, into an Assimp
 * mesh with a single index per vertex. ExtractMesh picks the source of normals and the usable map
 * channels, builds a Corner record for each corner, and numbers equal records once through a hash
 * map. The output arrays are then filled from those lists. The caller owns the result; its arrays
 * come from new[] because the aiMesh destructor releases them with delete[].
 */
#include "MeshExtraction.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include <assimp/mesh.h>

#include "AxisConversion.h"
#include "max/Mesh.h"
#include "max/MeshNormalSpec.h"

namespace maxscene {

namespace {

constexpr int kColorChannel = 0;
constexpr int kUvChannel = 1;

struct Corner {
    Point3 position, normal, uv, color;
    // Compares bytes, in step with the hash: 0 and -0 count as different, and a NaN with the same
    // bits equals itself, so it can still be found in the map.
    bool operator==(const Corner& o) const { return std::memcmp(this, &o, sizeof(Corner)) == 0; }
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        std::uint32_t words[12];
        std::memcpy(words, &c, sizeof(words));
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint32_t w : words) h = (h ^ w) * 0x100000001b3ull;
        // Folds the high half into the low half, so those bits still count where size_t has 32
        // bits.
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

// Whether the explicit normal set gives every corner of every face a normal.
bool NormalSetCovers(const MeshNormalSpec* normalSet, int faces) {
    if (normalSet == nullptr || normalSet->GetNumFaces() != faces) return false;
    for (int f = 0; f < faces; ++f)
        for (int c = 0; c < 3; ++c) {
            // ExtractMesh passes these indices to Normal without a check of its own, so one bad
            // index rejects the whole set.
            const int n = normalSet->GetNormalIndex(f, c);
            if (n < 0 || n >= normalSet->GetNumNormals()) return false;
        }
    return true;
}

Point3 RenderNormal(Mesh& mesh, int f, DWORD v) {
    // A mask of 0 means no smoothing, which leads to the face normal at the end.
    const DWORD mask = mesh.faces[f].smGroup;
    RVertex* rv = mesh.getRVertPtr(static_cast<int>(v));
    if (mask != 0 && rv != nullptr) {
        const int count = rv->NormalCount();
        if ((rv->rFlags & SPECIFIED_NORMAL) != 0 || count == 1) return rv->rn.normal;
        // A vertex with several normals keeps one per smoothing group set; the first sharing a bit
        // with the face wins. A face mask of 6 matches an entry of 4.
        for (int i = 0; i < count && rv->ern != nullptr; ++i)
            if ((rv->ern[i].smGroup & mask) != 0) return rv->ern[i].normal;
    }
    return mesh.getFaceNormal(f);
}

// The map value at a corner, or zero when the channel is missing or the
// index is outside it.
Point3 MapValue(Mesh& mesh, int channel, int f, int corner) {
    if (!mesh.mapSupport(channel)) return Point3();
    const DWORD t = mesh.mapFaces(channel)[f].t[corner];
    return t < DWORD(mesh.getNumMapVerts(channel)) ? mesh.mapVerts(channel)[t] : Point3();
}

template <class T> T* Copy(const std::vector<T>& values) {
    T* out = new T[values.size()];
    std::copy(values.begin(), values.end(), out);
    return out;
}

} // namespace

aiMesh* ExtractMesh(Mesh& mesh) {
    const int faces = mesh.getNumFaces();
    const MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    const bool specified = NormalSetCovers(normalSet, faces);
    // Prepares the render normals that RenderNormal reads, so it must run before the face loop.
    if (!specified) mesh.checkNormals(TRUE);
    // Equal face counts let MapValue use the mesh's face number as a map face number.
    const bool uvs = mesh.mapSupport(kUvChannel) && mesh.getNumMapFaces(kUvChannel) == faces;
    const bool colors = mesh.mapSupport(kColorChannel) && mesh.getNumMapFaces(kColorChannel) == faces;

    std::unordered_map<Corner, unsigned, CornerHash> index;
    std::vector<Corner> corners;
    std::vector<unsigned> triangles;
    // Widened before multiplying, so the product cannot overflow int.
    triangles.reserve(std::size_t(faces) * 3);
    for (int f = 0; f < faces; ++f) {
        const Face& face = mesh.faces[f];
        if (face.v[0] >= DWORD(mesh.numVerts) || face.v[1] >= DWORD(mesh.numVerts) || face.v[2] >= DWORD(mesh.numVerts))
            continue;
        for (int c = 0; c < 3; ++c) {
            Corner k;
            k.position = mesh.verts[face.v[c]];
            k.normal =
                specified ? normalSet->Normal(normalSet->GetNormalIndex(f, c)) : RenderNormal(mesh, f, face.v[c]);
            if (uvs) k.uv = MapValue(mesh, kUvChannel, f, c);
            if (colors) k.color = MapValue(mesh, kColorChannel, f, c);
            // The next free number is kept only if the record is new, so a stored number is also
            // its position in corners. Two triangles sharing an edge with equal records give 4
            // corners and the indices 0 1 2, 0 2 3.
            const auto [it, added] = index.try_emplace(k, static_cast<unsigned>(corners.size()));
            if (added) corners.push_back(k);
            triangles.push_back(it->second);
        }
    }
    // Tested before anything is allocated, so there is nothing to release.
    if (triangles.empty()) return nullptr;

    auto* out = new aiMesh();
    out->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    out->mNumVertices = static_cast<unsigned>(corners.size());
    std::vector<aiVector3D> positions(corners.size()), normals(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        positions[i] = ToFile(corners[i].position);
        normals[i] = ToFile(corners[i].normal);
    }
    out->mVertices = Copy(positions);
    out->mNormals = Copy(normals);
    if (uvs) {
        out->mTextureCoords[0] = new aiVector3D[corners.size()];
        // Declares two components in use; the third is still copied and still tells corners apart.
        out->mNumUVComponents[0] = 2;
        for (std::size_t i = 0; i < corners.size(); ++i)
            out->mTextureCoords[0][i] = aiVector3D(corners[i].uv.x, corners[i].uv.y, corners[i].uv.z);
    }
    if (colors) {
        out->mColors[0] = new aiColor4D[corners.size()];
        for (std::size_t i = 0; i < corners.size(); ++i)
            out->mColors[0][i] = aiColor4D(corners[i].color.x, corners[i].color.y, corners[i].color.z, 1.0f);
    }
    // Exact, since a face adds either three indices or none.
    out->mNumFaces = static_cast<unsigned>(triangles.size() / 3);
    out->mFaces = new aiFace[out->mNumFaces];
    for (unsigned f = 0; f < out->mNumFaces; ++f) {
        out->mFaces[f].mNumIndices = 3;
        out->mFaces[f].mIndices = new unsigned[3]{triangles[3 * f], triangles[3 * f + 1], triangles[3 * f + 2]};
    }
    return out;
}

} // namespace maxscene
