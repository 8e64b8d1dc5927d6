/*
 * Turns the faces of scene meshes into the face lists and channels of one poly mesh. Add checks an
 * instance, sizes the target's face lists, welds the vertices its faces use and writes the faces
 * with the welded indices; the values themselves stay in the welders, which later calls of Add go
 * on filling. Finish then copies them into the target, so it comes once, after the last Add. Which
 * channels survive depends on all instances together: one instance without normals, UVs or colours
 * costs the whole mesh that channel.
 */
#include "convert/PolyMeshBuilder.h"

#include <algorithm>
#include <array>

#include "convert/PolygonSplitter.h"
#include "quorvel/MirroredFaces.h"
#include "quorvel/sdk/Color.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

constexpr uint32 kUnset = 0xFFFFFFFFu;
// Corner indices are 31 bits wide in a face.
constexpr std::size_t kMaxElements = 0x7FFFFFFFu;

Vector ToVector(const aiVector3D& v) { return Vector(v.x, v.y, v.z); }

// Positions, normals and cage corners of one instance in the world.
class Placement {
public:
    explicit Placement(const MeshInstance& instance) : world(instance.world), identity(instance.identity) {
        // Normals go through the inverse transpose, so that they stay at right angles to the
        // surface under uneven scaling. With x scaled by 2, the normal (1, 1, 0) becomes (0.5, 1,
        // 0) before it is normalised, still square to the surface direction (1, -1, 0), which is
        // now (2, -1, 0). A flattening transform has no inverse, so its linear part is used as it
        // is.
        aiMatrix3x3 linear(world);
        if (linear.Determinant() != 0.0f) linear.Inverse().Transpose();
        normalMatrix = linear;
    }
    Vector Point(const aiVector3D& v) const { return identity ? ToVector(v) : ToVector(world * v); }
    Vector Normal(const aiVector3D& n) const {
        // An identity transform returns the normal untouched, not even brought to unit length.
        if (identity) return ToVector(n);
        Vector result = ToVector(normalMatrix * n);
        return result.Normalize();
    }

private:
    aiMatrix4x4 world;
    aiMatrix3x3 normalMatrix;
    bool identity;
};

// Gives the text for the first problem found, or "" when there is none. Add runs it before
// anything else, and its later loops index the vertices on the strength of it. In a mesh of 8
// vertices, index 7 passes and 8 is refused; points and lines are checked too.
std::string CheckFaces(const MeshInstance& instance) {
    const aiMesh& mesh = *instance.mesh;
    const std::string where = "mesh \"" + instance.name + "\"";
    if (mesh.mNumFaces > 0 && mesh.mFaces == nullptr) return where + " has no face data";
    if (mesh.mNumVertices > 0 && mesh.mVertices == nullptr) return where + " has no positions";
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices > 0 && face.mIndices == nullptr) return where + ": face " + std::to_string(f) + " has no corners";
        for (unsigned k = 0; k < face.mNumIndices; ++k)
            if (face.mIndices[k] >= mesh.mNumVertices)
                return where + ": face " + std::to_string(f) + " refers to vertex " + std::to_string(face.mIndices[k]) +
                       " of " + std::to_string(mesh.mNumVertices);
    }
    return "";
}

// The corners pick from the indices of one face: with indices 10, 11, 12, 13, 14 and corners 0, 2,
// 3 the result is 10, 12, 13. The same corners thus serve the position, normal and UV lists alike.
IPolyMesh::Face MakeFace(const uint32* indices, const unsigned* corners, unsigned count) {
    IPolyMesh::Face face;
    for (unsigned k = 0; k < count; ++k) face.SetIndex(k, indices[corners[k]]);
    face.SetQuad(count == 4);
    return face;
}

IPolyMesh::CageFace MakeCageFace(const Vector* meshCorners, const Vector* cageCorners, const unsigned* corners,
                                 unsigned count) {
    IPolyMesh::CageFace cage;
    // All four slots are filled, so a triangle's last one holds zeros.
    for (unsigned k = 0; k < 4; ++k) {
        if (k >= count) {
            cage.directions[k] = cage.cagePositions[k] = Vector(0.0f, 0.0f, 0.0f);
            cage.extrusions[k] = 0.0f;
            continue;
        }
        // A mesh corner at (0, 0, 1) with its cage corner at (0, 0, 1.5) gives the extrusion 0.5
        // and the direction (0, 0, 1). The length is read before the offset is normalised.
        Vector offset = cageCorners[corners[k]] - meshCorners[corners[k]];
        cage.cagePositions[k] = cageCorners[corners[k]];
        cage.extrusions[k] = offset.Length();
        cage.directions[k] = offset.Normalize();
    }
    cage.numCorners = count;
    return cage;
}

} // namespace

std::string PolyMeshBuilder::Add(const MeshInstance& instance, const MeshInstance* cage) {
    if (std::string error = CheckFaces(instance); !error.empty()) return error;
    const aiMesh& mesh = *instance.mesh;
    const bool hasNormals = mesh.mNormals != nullptr;
    const bool hasUvs = mesh.mTextureCoords[0] != nullptr;
    const bool hasColors = mesh.mColors[0] != nullptr;
    normalCoverage.Note(hasNormals);
    uvCoverage.Note(hasUvs);
    colorCoverage.Note(hasColors);
    const Placement place(instance);
    const Placement cagePlace(cage != nullptr ? *cage : instance);

    // A closed triangle mesh has about half as many vertices as triangles;
    // the vertex count is no guide (some formats give every corner its own).
    const std::size_t expected = mesh.mNumFaces / 2 + 1;
    positions.Reserve(expected);
    if (hasNormals) normals.Reserve(expected);
    if (hasUvs) uvs.Reserve(expected);
    // Faces go straight into the target's lists. A list whose channel an
    // earlier instance lacked is no longer written (Finish drops it).
    const std::size_t base = faces, total = faces + FacesOf(mesh);
    if (total > 0xFFFFFFFFu) return "mesh \"" + instance.name + "\" has more faces than an SBM mesh can hold";
    const bool writeNormals = hasNormals && normalCoverage.all, writeUvs = hasUvs && uvCoverage.all;
    const auto size = static_cast<uint32>(total);
    if (!target.ResizePositionFaces(size) || (writeNormals && !target.ResizeNormalFaces(size)) ||
        (writeUvs && !target.ResizeUVFaces(size)) || (cage != nullptr && !target.ResizeCageFaces(size)))
        return "not enough memory for mesh \"" + instance.name + "\"";
    // Taken after the last resize, as a resize may move the lists, and advanced by base past the
    // faces of earlier instances.
    IPolyMesh::Face* positionFace = target.GetPositionFaces() + base;
    IPolyMesh::Face* normalFace = writeNormals ? target.GetNormalFaces() + base : nullptr;
    IPolyMesh::Face* uvFace = writeUvs ? target.GetUVFaces() + base : nullptr;
    IPolyMesh::CageFace* cageFace = cage != nullptr ? target.GetCageFaces() + base : nullptr;
    faces = total;

    // The vertices in the order faces first use them; each channel is then
    // welded on its own pass over them (one table at a time stays in cache),
    // which gives every channel its values in the order of first use.
    std::vector<uint32> positionOf(mesh.mNumVertices, kUnset), normalOf, uvOf;
    std::vector<unsigned> used;
    used.reserve(mesh.mNumVertices);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices < 3) continue;
        for (unsigned k = 0; k < face.mNumIndices; ++k) {
            const unsigned v = face.mIndices[k];
            if (positionOf[v] == kUnset) {
                // Zero only marks the vertex as seen; the loop over used puts the real index in
                // its place.
                positionOf[v] = 0;
                used.push_back(v);
            }
        }
    }
    for (unsigned v : used) positionOf[v] = positions.Index(place.Point(mesh.mVertices[v]));
    if (hasNormals) {
        // Vertices used by points or lines alone keep 0 here, which the face loop never reads.
        normalOf.resize(mesh.mNumVertices);
        for (unsigned v : used) normalOf[v] = normals.Index(place.Normal(mesh.mNormals[v]));
    }
    if (hasUvs) {
        uvOf.resize(mesh.mNumVertices);
        for (unsigned v : used) uvOf[v] = uvs.Index(Vector2(mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y));
    }
    // Colours run parallel to the welded positions, which instances can share, so earlier sums are
    // kept and only the tail is new.
    if (hasColors && colors.size() < positions.Values().size()) colors.resize(positions.Values().size());

    std::vector<uint32> p, n, t;
    std::vector<Vector> meshCorners, cageCorners;
    std::vector<unsigned> order;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        const unsigned count = face.mNumIndices;
        if (count < 3) {
            ++skipped;
            continue;
        }
        if (count > p.size()) {
            p.resize(count);
            n.resize(count);
            t.resize(count);
            meshCorners.resize(count);
            cageCorners.resize(count);
            order.resize(count);
            for (unsigned k = 0; k < count; ++k) order[k] = k;
        }
        for (unsigned k = 0; k < count; ++k) {
            const unsigned v = face.mIndices[k];
            p[k] = positionOf[v];
            if (count > 4 || cage != nullptr) meshCorners[k] = positions.Values()[p[k]];
            if (hasNormals) n[k] = normalOf[v];
            if (hasUvs) t[k] = uvOf[v];
            if (hasColors) {
                const aiColor4D& c = mesh.mColors[0][v];
                ColorSum& sum = colors[p[k]];
                // Comparing with the first colour is enough: if any two corners differ, at least
                // one of them differs from it.
                if (sum.count == 0) sum.first = c;
                else sum.mixed = sum.mixed || !(c == sum.first);
                // Each face corner counts, so three red corners and one white one at a position
                // give (1, 0.25, 0.25) as the mean.
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
                sum.a += c.a;
                ++sum.count;
            }
            // The cage is read at the same face and corner numbers, which rests on the match the
            // caller established with CageMismatch.
            if (cage != nullptr) cageCorners[k] = cagePlace.Point(cage->mesh->mVertices[cage->mesh->mFaces[f].mIndices[k]]);
        }
        // Triangles and quads stay whole (the triangulator splits quads
        // later, as the baker would); larger polygons become triangles here.
        const auto emit = [&](const unsigned* corners, unsigned count) {
            *positionFace++ = MakeFace(p.data(), corners, count);
            if (normalFace != nullptr) *normalFace++ = MakeFace(n.data(), corners, count);
            if (uvFace != nullptr) *uvFace++ = MakeFace(t.data(), corners, count);
            if (cageFace != nullptr) *cageFace++ = MakeCageFace(meshCorners.data(), cageCorners.data(), corners, count);
        };
        if (count <= 4) {
            emit(order.data(), count);
            continue;
        }
        // Cut to count, since meshCorners may still hold corners of a larger face. SplitPolygon
        // must give exactly count - 2 triangles: FacesOf sized the lists on that, and the write
        // pointers have no other bound.
        const std::vector<Vector> polygon(meshCorners.begin(), meshCorners.begin() + count);
        for (const std::array<unsigned, 3>& triangle : SplitPolygon(polygon)) emit(triangle.data(), 3);
    }
    // Under a mirroring transform the faces would show their backs.
    if (instance.mirrored) ReverseCorners(target, static_cast<uint32>(base), static_cast<uint32>(total - base));
    if (positions.Values().size() > kMaxElements || normals.Values().size() > kMaxElements ||
        uvs.Values().size() > kMaxElements)
        return "mesh \"" + instance.name + "\" has more vertices than an SBM mesh can index";
    return "";
}

std::vector<std::string> PolyMeshBuilder::DroppedChannels() const {
    std::vector<std::string> dropped;
    // A channel that no instance had is not reported. If two of three parts have UVs, some is true
    // and all is false, so "UVs" is listed.
    if (normalCoverage.some && !normalCoverage.all) dropped.push_back("normals");
    if (uvCoverage.some && !uvCoverage.all) dropped.push_back("UVs");
    if (colorCoverage.some && !colorCoverage.all) dropped.push_back("vertex colours");
    return dropped;
}

std::size_t PolyMeshBuilder::FacesOf(const aiMesh& mesh) noexcept {
    std::size_t count = 0;
    // SceneToGeometry asks for the count before Add has checked the mesh, so missing face data
    // counts as no faces.
    for (unsigned f = 0; mesh.mFaces != nullptr && f < mesh.mNumFaces; ++f) {
        const unsigned corners = mesh.mFaces[f].mNumIndices;
        // A line, a quad and a hexagon give 0 + 1 + 4 = 5 faces.
        count += corners < 3 ? 0 : (corners <= 4 ? 1 : corners - 2);
    }
    return count;
}

std::string PolyMeshBuilder::Finish(const std::string& name) {
    std::wstring wideName = L"Mesh";
    try {
        wideName = Utils::toUNICODE(name.c_str());
    } catch (...) { // a name that is no UTF-8 text keeps the plain one
    }
    target.SetName(wideName.c_str());
    const auto n = [](std::size_t size) { return static_cast<uint32>(size); };
    // The first resize that fails turns ok false, and the later ones are not tried.
    bool ok = target.ResizePositions(n(positions.Values().size()));
    if (ok) std::copy(positions.Values().begin(), positions.Values().end(), target.GetPositions());
    // Clearing also removes the faces that instances with normals wrote before one without them
    // came.
    if (!normalCoverage.Kept()) target.ClearNormalFaces();
    else if (ok && (ok = target.ResizeNormals(n(normals.Values().size()))))
        std::copy(normals.Values().begin(), normals.Values().end(), target.GetNormals());
    if (!uvCoverage.Kept()) target.ClearUVFaces();
    else if (ok && (ok = target.ResizeUVs(n(uvs.Values().size()))))
        std::copy(uvs.Values().begin(), uvs.Values().end(), target.GetUVs());
    if (ok && colorCoverage.Kept()) {
        ok = target.ResizeVertexColors(n(positions.Values().size()));
        for (uint32 i = 0; ok && i < target.GetNumVertexColors(); ++i) {
            const ColorSum sum = i < colors.size() ? colors[i] : ColorSum();
            // Counted here, so MixedColorPositions stays 0 until Finish has run.
            if (sum.mixed) ++mixedColors;
            const double count = sum.count;
            const Color mean = sum.count > 0 ? Color(float(sum.r / count), float(sum.g / count), float(sum.b / count),
                                                     float(sum.a / count))
                                             : Color(0.0f, 0.0f, 0.0f, 1.0f);
            target.SetVertexColor(i, mean.ToARGB());
        }
    }
    return ok ? "" : "not enough memory for mesh \"" + name + "\"";
}

} // namespace sbm_convert
