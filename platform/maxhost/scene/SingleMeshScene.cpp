/*
 * Flattens a scene into a single triangle mesh. Collect walks the node tree and lists each mesh
 * use with its world transform; the first pass over that list sizes the arrays, and the second
 * copies vertices and faces in, part after part. The input needs a root node, triangle faces only
 * and normals on every mesh used, since these are read unchecked.
 */
#include "SingleMeshScene.h"

#include <utility>
#include <vector>

#include <assimp/scene.h>

namespace maxscene {

namespace {

// A mesh named by two nodes is listed twice, so it ends up in the result once per use, each with
// its own transform.
void Collect(const aiNode& node, const aiMatrix4x4& parent, std::vector<std::pair<unsigned, aiMatrix4x4>>& out) {
    const aiMatrix4x4 world = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) out.emplace_back(node.mMeshes[i], world);
    for (unsigned i = 0; i < node.mNumChildren; ++i) Collect(*node.mChildren[i], world, out);
}

} // namespace

std::unique_ptr<aiScene> SingleMeshScene(aiScene& scene) {
    std::vector<std::pair<unsigned, aiMatrix4x4>> parts;
    Collect(*scene.mRootNode, aiMatrix4x4(), parts);
    unsigned vertices = 0, faces = 0;
    bool uvs = false, colors = false;
    for (const auto& [m, world] : parts) {
        vertices += scene.mMeshes[m]->mNumVertices;
        faces += scene.mMeshes[m]->mNumFaces;
        uvs = uvs || scene.mMeshes[m]->mTextureCoords[0] != nullptr;
        colors = colors || scene.mMeshes[m]->mColors[0] != nullptr;
    }
    auto* mesh = new aiMesh();
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = vertices;
    mesh->mVertices = new aiVector3D[vertices];
    mesh->mNormals = new aiVector3D[vertices];
    if (uvs) {
        mesh->mTextureCoords[0] = new aiVector3D[vertices]();
        mesh->mNumUVComponents[0] = 2;
    }
    if (colors) mesh->mColors[0] = new aiColor4D[vertices]();
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    unsigned v0 = 0, f0 = 0;
    for (const auto& [m, world] : parts) {
        const aiMesh& part = *scene.mMeshes[m];
        // The 3x3 part leaves out the translation, which must not move a direction. NormalizeSafe
        // below brings scaled normals back to unit length and leaves a zero normal alone.
        const aiMatrix3x3 turn(world);
        for (unsigned i = 0; i < part.mNumVertices; ++i) {
            mesh->mVertices[v0 + i] = world * part.mVertices[i];
            mesh->mNormals[v0 + i] = (turn * part.mNormals[i]).NormalizeSafe();
            if (part.mTextureCoords[0] != nullptr) mesh->mTextureCoords[0][v0 + i] = part.mTextureCoords[0][i];
            if (part.mColors[0] != nullptr) mesh->mColors[0][v0 + i] = part.mColors[0][i];
        }
        for (unsigned f = 0; f < part.mNumFaces; ++f) {
            aiFace& face = mesh->mFaces[f0 + f];
            face.mNumIndices = 3;
            face.mIndices = new unsigned[3];
            // Indices shift by the vertices already written: after a first part of 4 vertices,
            // index 2 of the next part becomes 6.
            for (int c = 0; c < 3; ++c) face.mIndices[c] = v0 + part.mFaces[f].mIndices[c];
        }
        v0 += part.mNumVertices;
        f0 += part.mNumFaces;
    }
    auto out = std::make_unique<aiScene>();
    // The new root keeps its identity transform, as the vertices are in world space already.
    out->mRootNode = new aiNode(scene.mRootNode->mName.C_Str());
    out->mRootNode->mNumMeshes = 1;
    out->mRootNode->mMeshes = new unsigned[1]{0};
    out->mNumMeshes = 1;
    out->mMeshes = new aiMesh*[1]{mesh};
    // Swapping leaves the input without materials, so the two scenes don't both free them.
    std::swap(out->mNumMaterials, scene.mNumMaterials);
    std::swap(out->mMaterials, scene.mMaterials);
    return out;
}

} // namespace maxscene
