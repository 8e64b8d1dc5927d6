/*
 * Rebuilds poly meshes, whose positions, normals, UVs and tangents have separate face lists, as
 * Assimp meshes with a single index per vertex. GeometryToScene works in two passes. The first
 * checks each mesh and welds its corners into a Built; the second turns each Built into a mesh in
 * the output scene and, if it has a cage, a second one in the cage scene. Errors arise in the
 * first pass or just after it, before the output scenes are touched, so a failed call leaves them
 * as they were.
 */
#include "convert/GeometryToScene.h"

#include <cmath>
#include <cstring>

#include "scenefiles/ExactWelder.h"
#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

// Everything one output vertex carries; channels a mesh lacks stay zero.
struct Corner {
    Vector position, normal;
    Vector2 uv;
    Vector tangent, binormal;
    uint32 color;
};
// Four vectors of 12 bytes, one of 8 and a colour of 4 make 60. Padding would hold arbitrary
// bytes, and equal corners could then differ in a comparison by bits.
static_assert(sizeof(Corner) == 60, "Corner has no padding, so its bits are its value");

// The number is the index in the geometry, counting meshes that are left out, so names do not
// shift when one is skipped.
std::string MeshName(const IPolyMesh& mesh, uint32 index) {
    try {
        if (mesh.GetName() != nullptr && *mesh.GetName() != 0) return Utils::toUTF8(mesh.GetName());
    } catch (...) { // not convertible: fall back on the number
    }
    return "Mesh" + std::to_string(index);
}

// A face list that is used must match the position faces and stay inside its channel.
std::string CheckList(const std::string& mesh, const char* list, const IPolyMesh::Face* faces, uint32 count,
                      uint32 positionFaces, uint32 elements) {
    if (count != positionFaces)
        return "mesh \"" + mesh + "\" has " + std::to_string(count) + " " + list + " faces for " +
               std::to_string(positionFaces) + " position faces";
    // Each face is asked for its own corner count, so quads are checked in full as well. For the
    // position list the caller passes the same count twice, which leaves only this index check at
    // work.
    for (uint32 f = 0; f < count; ++f)
        for (unsigned k = 0; k < faces[f].GetNumCorners(); ++k)
            if (faces[f].GetIndex(k) >= elements)
                return "mesh \"" + mesh + "\": " + list + " face " + std::to_string(f) + " refers to element " +
                       std::to_string(faces[f].GetIndex(k)) + " of " + std::to_string(elements);
    return "";
}

aiVector3D ToAi(const Vector& v) { return aiVector3D(v.x, v.y, v.z); }

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The tangent as glTF wants it: kept as stored when it is of unit length
// within the format's tolerance (the calculator's unscaled result), else made so.
std::array<float, 4> GltfTangent(const Corner& c) {
    Vector t = c.tangent;
    const float length = t.Length();
    // Written as a negated test so that a NaN length also takes the Normalize branch. A length of
    // 1.00005 is kept as stored; 0.5 is rescaled.
    if (!(std::fabs(length - 1.0f) <= 1e-4f)) t.Normalize();
    // The stored tangent serves here, as its length does not change the sign. With normal (0,0,1)
    // and tangent (1,0,0) the cross product is (0,1,0), so a binormal of (0,-1,0) gives -1. A dot
    // product of zero counts as +1.
    const float w = Dot(c.binormal, Cross(c.normal, c.tangent)) < 0.0f ? -1.0f : 1.0f;
    return {t.x, t.y, t.z, w};
}

// The scene owns what is put into it, and the caller owns the scene. One material is enough, since
// a new aiMesh refers to material 0. The mesh and child arrays start as null pointers, so a scene
// dropped before Place has filled them can still be destroyed.
aiScene* NewScene(std::size_t meshes) {
    auto* scene = new aiScene;
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial};
    aiString materialName("default");
    scene->mMaterials[0]->AddProperty(&materialName, AI_MATKEY_NAME);
    scene->mRootNode = new aiNode("root");
    scene->mNumMeshes = static_cast<unsigned>(meshes);
    scene->mMeshes = new aiMesh*[meshes]();
    scene->mRootNode->mNumChildren = static_cast<unsigned>(meshes);
    scene->mRootNode->mChildren = new aiNode*[meshes]();
    return scene;
}

// Hands the mesh over to the scene and hangs a node of the same name under the root. The index
// must be below the count given to NewScene, and each index is to be used once, or the earlier
// mesh and node would leak.
void Place(aiScene& scene, unsigned index, aiMesh* mesh) {
    scene.mMeshes[index] = mesh;
    auto* node = new aiNode(mesh->mName.C_Str());
    node->mParent = scene.mRootNode;
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned[1]{index};
    scene.mRootNode->mChildren[index] = node;
}

// One poly mesh, unwelded.
struct Built {
    std::string name;
    std::vector<Corner> vertices;
    std::vector<Vector> cage; // by vertex, when the mesh has one
    // Three indices into vertices per face; cage, when filled, runs parallel to vertices.
    std::vector<uint32> triangles;
    bool normals, uvs, colors, tangents;
};

// The mesh of b, at its positions or at its cage corners (the cage keeps the
// other vertex data, so that its vertices stay as distinct as the mesh's).
aiMesh* MakeMesh(const Built& b, bool atCage) {
    // With atCage set, b.cage must hold one entry per vertex, because it is read at each vertex
    // number.
    const std::size_t n = b.vertices.size(), triangles = b.triangles.size() / 3;
    auto* mesh = new aiMesh;
    mesh->mName = aiString(b.name);
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = static_cast<unsigned>(n);
    mesh->mVertices = new aiVector3D[n];
    mesh->mNumFaces = static_cast<unsigned>(triangles);
    mesh->mFaces = new aiFace[triangles];
    for (std::size_t t = 0; t < triangles; ++t) {
        mesh->mFaces[t].mNumIndices = 3;
        mesh->mFaces[t].mIndices = new unsigned[3]{b.triangles[3 * t], b.triangles[3 * t + 1], b.triangles[3 * t + 2]};
    }
    // Assimp tells by a non-null array that a mesh has a channel, so arrays are allocated only for
    // what the mesh carries.
    if (b.normals) mesh->mNormals = new aiVector3D[n];
    if (b.uvs) {
        mesh->mTextureCoords[0] = new aiVector3D[n];
        mesh->mNumUVComponents[0] = 2;
    }
    if (b.colors) mesh->mColors[0] = new aiColor4D[n];
    if (b.tangents) {
        mesh->mTangents = new aiVector3D[n];
        mesh->mBitangents = new aiVector3D[n];
    }
    for (std::size_t v = 0; v < n; ++v) {
        const Corner& c = b.vertices[v];
        mesh->mVertices[v] = ToAi(atCage ? b.cage[v] : c.position);
        if (b.normals) mesh->mNormals[v] = ToAi(c.normal);
        if (b.uvs) mesh->mTextureCoords[0][v] = aiVector3D(c.uv.x, c.uv.y, 0.0f);
        // The packed colour holds alpha in the top byte, then red, green and blue. 0x80FF0000
        // becomes red 1, green 0, blue 0 and alpha 128/255, about 0.502.
        if (b.colors)
            mesh->mColors[0][v] = aiColor4D(float((c.color >> 16) & 0xFFu) / 255.0f, float((c.color >> 8) & 0xFFu) / 255.0f,
                                            float(c.color & 0xFFu) / 255.0f, float(c.color >> 24) / 255.0f);
        if (b.tangents) {
            mesh->mTangents[v] = ToAi(c.tangent);
            mesh->mBitangents[v] = ToAi(c.binormal);
        }
    }
    return mesh;
}

} // namespace

std::string GeometryToScene(const IGeometry& geometry, bool withCage, ExportScenes& scenes,
                            std::vector<std::string>& warnings) {
    std::vector<Built> built;
    for (uint32 m = 0; m < geometry.GetNumPolyMeshes(); ++m) {
        const IPolyMesh* mesh = geometry.GetPolyMesh(m);
        if (mesh == nullptr) continue;
        const std::string name = MeshName(*mesh, m);
        const uint32 faces = mesh->GetNumPositionFaces();
        if (faces == 0) {
            warnings.push_back("mesh \"" + name + "\" has no faces, so it is left out");
            continue;
        }
        Built b{name, {}, {}, {}, false, false, false, false};
        std::string error = CheckList(name, "position", mesh->GetPositionFaces(), faces, faces, mesh->GetNumPositions());
        // Without normal faces, normal i belongs to position i (smoothed normals).
        const IPolyMesh::Face* normalFaces =
            mesh->GetNumNormalFaces() > 0 ? mesh->GetNormalFaces() : mesh->GetPositionFaces();
        const uint32 normalFaceCount = mesh->GetNumNormalFaces() > 0 ? mesh->GetNumNormalFaces() : faces;
        b.normals = mesh->GetNumNormals() > 0;
        b.uvs = mesh->GetNumUVFaces() > 0;
        b.colors = mesh->GetNumVertexColors() > 0;
        // One of the two lists is enough to claim a basis, but the checks below want both: tangent
        // faces without binormal faces end in an error, not in a mesh without tangents.
        const bool basis = mesh->GetNumTangentFaces() > 0 || mesh->GetNumBinormalFaces() > 0;
        b.tangents = basis && b.normals;
        if (basis && !b.normals) warnings.push_back("mesh \"" + name + "\" has a tangent basis but no normals, so it is left out");
        if (error.empty() && b.normals)
            error = CheckList(name, "normal", normalFaces, normalFaceCount, faces, mesh->GetNumNormals());
        if (error.empty() && b.uvs)
            error = CheckList(name, "UV", mesh->GetUVFaces(), mesh->GetNumUVFaces(), faces, mesh->GetNumUVs());
        if (error.empty() && b.tangents)
            error = CheckList(name, "tangent", mesh->GetTangentFaces(), mesh->GetNumTangentFaces(), faces, mesh->GetNumTangents());
        if (error.empty() && b.tangents)
            error = CheckList(name, "binormal", mesh->GetBinormalFaces(), mesh->GetNumBinormalFaces(), faces,
                              mesh->GetNumBinormals());
        // Colours have no faces of their own and are looked up by position index, so the counts
        // must agree for that index to be valid.
        if (error.empty() && b.colors && mesh->GetNumVertexColors() != mesh->GetNumPositions())
            error = "mesh \"" + name + "\" has " + std::to_string(mesh->GetNumVertexColors()) + " vertex colours for " +
                    std::to_string(mesh->GetNumPositions()) + " positions";
        const bool cage = withCage && mesh->GetNumCageFaces() > 0;
        if (error.empty() && cage && mesh->GetNumCageFaces() != faces)
            error = "mesh \"" + name + "\" has " + std::to_string(mesh->GetNumCageFaces()) + " cage faces for " +
                    std::to_string(faces) + " position faces";
        if (!error.empty()) return error;
        // The loop below takes exactly three corners per face, so a quad would silently lose its
        // fourth.
        for (uint32 f = 0; f < faces; ++f)
            if (mesh->GetPositionFace(f)->IsQuad()) return "mesh \"" + name + "\" still has quads";

        scenefiles::ExactWelder<Corner> corners(std::size_t(faces) * 3 / 2);
        // Widened before multiplying: a 32-bit product would wrap above 1431655765 faces.
        b.triangles.reserve(std::size_t(faces) * 3);
        for (uint32 f = 0; f < faces; ++f) {
            for (unsigned k = 0; k < 3; ++k) {
                const Vector zero(0.0f, 0.0f, 0.0f);
                // Every member gets a value, so a channel the mesh lacks has the same bits in all
                // corners and cannot keep two of them apart.
                Corner c{zero, zero, Vector2(0.0f, 0.0f), zero, zero, 0u};
                const uint32 p = mesh->GetPositionFace(f)->GetIndex(k);
                c.position = *mesh->GetPosition(p);
                if (b.normals) c.normal = *mesh->GetNormal(normalFaces[f].GetIndex(k));
                if (b.uvs) c.uv = *mesh->GetUV(mesh->GetUVFace(f)->GetIndex(k));
                if (b.tangents) {
                    c.tangent = *mesh->GetTangent(mesh->GetTangentFace(f)->GetIndex(k));
                    c.binormal = *mesh->GetBinormal(mesh->GetBinormalFace(f)->GetIndex(k));
                }
                if (b.colors) c.color = mesh->GetVertexColor(p);
                const uint32 index = corners.Index(c);
                // An index equal to the cage's size is a corner just added, so cage and vertices
                // grow in step. The first corner gets index 0 while the cage is empty and its cage
                // position is stored; when index 0 comes again the size is at least 1, and the
                // position from its first use stays. This relies on the welder numbering new
                // corners 0, 1, 2 and so on.
                if (cage && index == b.cage.size()) b.cage.push_back(mesh->GetCageFace(f)->cagePositions[k]);
                b.triangles.push_back(index);
            }
        }
        b.vertices = corners.Values();
        if (withCage && !cage) warnings.push_back("mesh \"" + name + "\" has no cage");
        built.push_back(std::move(b));
    }
    if (built.empty()) return "the file holds no meshes with faces";

    std::size_t cages = 0;
    for (const Built& b : built) cages += b.cage.empty() ? 0 : 1;
    if (withCage && cages == 0) return "the file holds no cage";
    scenes.meshes.reset(NewScene(built.size()));
    if (withCage) scenes.cage.reset(NewScene(cages));
    // One entry per mesh, left empty where there is no basis, so that entry i belongs to mesh i.
    scenes.tangents.assign(built.size(), {});
    // Counted apart from i because meshes without a cage have no place in the cage scene: if the
    // second of three lacks one, the third is mesh 2 in one scene and mesh 1 in the other.
    unsigned cageIndex = 0;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const Built& b = built[i];
        Place(*scenes.meshes, static_cast<unsigned>(i), MakeMesh(b, false));
        if (b.tangents) {
            scenes.tangents[i].reserve(4 * b.vertices.size());
            for (const Corner& c : b.vertices)
                for (float value : GltfTangent(c)) scenes.tangents[i].push_back(value);
        }
        if (!b.cage.empty()) Place(*scenes.cage, cageIndex++, MakeMesh(b, true));
    }
    return "";
}

} // namespace sbm_convert
