/*
 * Builds a flat copy of a scene in which node transforms are applied to the vertices and one root
 * node holds the meshes. Parts walks the node tree and lists each placement of a mesh with its
 * world transform; Place then copies a placement into a mesh from NewMesh, either one mesh per
 * placement or one for the whole scene. The result shares no arrays with the source, which is only
 * read. Of the vertex data, positions, normals and the first sets of texture coordinates and
 * colours are carried over.
 */
#include "WorldSpaceScene.h"

#include <utility>
#include <vector>

#include "scenefiles/MirroringTransform.h"

namespace scenefiles {

namespace {

// One placement of a mesh, so a mesh under two nodes gives two of these. The pointers are borrowed
// from the source scene.
struct Part {
    const aiMesh* mesh;
    aiMatrix4x4 world;
    const aiNode* node;
};

// The meshes of the node tree with their world transforms, depth first.
std::vector<Part> Parts(const aiScene& scene) {
    std::vector<Part> out;
    if (scene.mRootNode == nullptr) return out;
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending{{scene.mRootNode, scene.mRootNode->mTransformation}};
    while (!pending.empty()) {
        // Copied out, not referenced, because pop_back destroys the entry.
        const auto [node, world] = pending.back();
        pending.pop_back();
        for (unsigned i = 0; i < node->mNumMeshes; ++i)
            if (node->mMeshes[i] < scene.mNumMeshes) out.push_back({scene.mMeshes[node->mMeshes[i]], world, node});
        // Pushed last to first so that the first child is popped first, which keeps the meshes in
        // tree order. The parent's world transform stands on the left, so a child's own transform
        // applies first.
        for (unsigned i = node->mNumChildren; i-- > 0;)
            pending.emplace_back(node->mChildren[i], world * node->mChildren[i]->mTransformation);
    }
    return out;
}

// An exact comparison without tolerance: Place copies positions and normals unchanged under an
// identity, which spares them any rounding.
bool IsIdentity(const aiMatrix4x4& m) {
    const aiMatrix4x4 identity;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            if (!(m[r][c] == identity[r][c])) return false;
    return true;
}

aiMesh* NewMesh(unsigned vertices, unsigned faces, bool normals, bool uvs, bool colors) {
    auto* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = vertices;
    mesh->mVertices = new aiVector3D[vertices];
    // The optional arrays start zeroed; in a merged mesh, parts without such data leave zeros in
    // their range.
    if (normals) mesh->mNormals = new aiVector3D[vertices]();
    if (uvs) {
        mesh->mTextureCoords[0] = new aiVector3D[vertices]();
        mesh->mNumUVComponents[0] = 2;
    }
    if (colors) mesh->mColors[0] = new aiColor4D[vertices]();
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    return mesh;
}

// Appends part to mesh at vertex v0 and face f0.
void Place(const Part& part, aiMesh& mesh, unsigned v0, unsigned f0) {
    const aiMesh& from = *part.mesh;
    const bool identity = IsIdentity(part.world);
    // Faces placed by a mirroring transform would show their backs: each
    // keeps its first corner and takes the others backwards.
    const bool mirrored = IsMirroring(part.world);
    aiMatrix3x3 turn(part.world);
    // Normals need the inverse transpose to stay at right angles to the surface: scaling x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising. A flattening transform has no inverse,
    // so its matrix is used as it is.
    if (turn.Determinant() != 0.0f) turn.Inverse().Transpose();
    for (unsigned i = 0; i < from.mNumVertices; ++i) {
        mesh.mVertices[v0 + i] = identity ? from.mVertices[i] : part.world * from.mVertices[i];
        if (from.mNormals != nullptr && mesh.mNormals != nullptr)
            mesh.mNormals[v0 + i] = identity ? from.mNormals[i] : (turn * from.mNormals[i]).NormalizeSafe();
        if (from.mTextureCoords[0] != nullptr && mesh.mTextureCoords[0] != nullptr)
            mesh.mTextureCoords[0][v0 + i] = from.mTextureCoords[0][i];
        if (from.mColors[0] != nullptr && mesh.mColors[0] != nullptr) mesh.mColors[0][v0 + i] = from.mColors[0][i];
    }
    for (unsigned f = 0; f < from.mNumFaces; ++f) {
        const aiFace& source = from.mFaces[f];
        aiFace& face = mesh.mFaces[f0 + f];
        face.mNumIndices = source.mNumIndices;
        face.mIndices = new unsigned[source.mNumIndices];
        // Indices move up by v0 because the part's vertices start there. With v0 = 10 the triangle
        // 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
        for (unsigned c = 0; c < source.mNumIndices; ++c)
            face.mIndices[c] = v0 + source.mIndices[mirrored && c > 0 ? source.mNumIndices - c : c];
    }
}

} // namespace

std::unique_ptr<aiScene> WorldSpaceScene(const aiScene& scene, bool merge) {
    const std::vector<Part> parts = Parts(scene);
    std::vector<aiMesh*> meshes;
    if (merge) {
        unsigned vertices = 0, faces = 0;
        bool normals = false, uvs = false, colors = false;
        // A first pass for the totals, as the arrays are allocated once at full size. An attribute
        // is kept if at least one part has it.
        for (const Part& part : parts) {
            vertices += part.mesh->mNumVertices;
            faces += part.mesh->mNumFaces;
            normals = normals || part.mesh->mNormals != nullptr;
            uvs = uvs || part.mesh->mTextureCoords[0] != nullptr;
            colors = colors || part.mesh->mColors[0] != nullptr;
        }
        aiMesh* mesh = NewMesh(vertices, faces, normals, uvs, colors);
        meshes.push_back(mesh);
        unsigned v0 = 0, f0 = 0;
        // Both offsets grow in the order of parts: after a first part with 4 vertices, index 0 of
        // the second becomes 4.
        for (const Part& part : parts) {
            Place(part, *mesh, v0, f0);
            v0 += part.mesh->mNumVertices;
            f0 += part.mesh->mNumFaces;
        }
    } else {
        for (const Part& part : parts) {
            const aiMesh& from = *part.mesh;
            aiMesh* mesh = NewMesh(from.mNumVertices, from.mNumFaces, from.mNormals != nullptr,
                                   from.mTextureCoords[0] != nullptr, from.mColors[0] != nullptr);
            mesh->mName = from.mName.length > 0 ? from.mName : part.node->mName;
            Place(part, *mesh, 0, 0);
            meshes.push_back(mesh);
        }
    }
    auto out = std::make_unique<aiScene>();
    // The root keeps its default identity transform, since the vertices are already in world
    // space; the source's transform here would apply twice.
    out->mRootNode = new aiNode(scene.mRootNode != nullptr ? scene.mRootNode->mName.C_Str() : "root");
    out->mNumMeshes = static_cast<unsigned>(meshes.size());
    out->mMeshes = new aiMesh*[meshes.size()];
    out->mRootNode->mNumMeshes = out->mNumMeshes;
    out->mRootNode->mMeshes = new unsigned[meshes.size()];
    for (unsigned m = 0; m < out->mNumMeshes; ++m) {
        out->mMeshes[m] = meshes[m];
        out->mRootNode->mMeshes[m] = m;
    }
    // New meshes have material index 0, so this one default material serves them; the source's
    // materials are not carried over.
    out->mNumMaterials = 1;
    out->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    const aiString name("default");
    out->mMaterials[0]->AddProperty(&name, AI_MATKEY_NAME);
    return out;
}

} // namespace scenefiles
