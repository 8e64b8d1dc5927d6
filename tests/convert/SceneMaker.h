#pragma once

#include <string>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

namespace converttest {

// A triangle mesh to put into a scene: three corners per triangle, each its
// own vertex; normals, UVs and colours optional (empty: none).
struct MeshData {
    std::vector<aiVector3D> positions, normals, uvs;
    std::vector<aiColor4D> colors;
    std::vector<unsigned> corners; // three per triangle; none: the vertices in order
};

// A node of the scene: its name, transform and the meshes it shows.
struct NodeData {
    std::string name;
    aiMatrix4x4 transform;
    std::vector<unsigned> meshes;
};

// Writes the meshes and nodes (children of the root) through Assimp's
// exporter; returns its error text, "" on success.
inline std::string WriteScene(const std::vector<MeshData>& meshes, const std::vector<NodeData>& nodes,
                              const std::string& exporterId, const std::string& path) {
    aiScene scene;
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial};
    scene.mNumMeshes = static_cast<unsigned>(meshes.size());
    scene.mMeshes = new aiMesh*[meshes.size()];
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshData& data = meshes[i];
        auto* mesh = scene.mMeshes[i] = new aiMesh;
        const auto n = static_cast<unsigned>(data.positions.size());
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = n;
        mesh->mVertices = new aiVector3D[n];
        std::copy(data.positions.begin(), data.positions.end(), mesh->mVertices);
        if (!data.normals.empty()) {
            mesh->mNormals = new aiVector3D[n];
            std::copy(data.normals.begin(), data.normals.end(), mesh->mNormals);
        }
        if (!data.uvs.empty()) {
            mesh->mTextureCoords[0] = new aiVector3D[n];
            mesh->mNumUVComponents[0] = 2;
            std::copy(data.uvs.begin(), data.uvs.end(), mesh->mTextureCoords[0]);
        }
        if (!data.colors.empty()) {
            mesh->mColors[0] = new aiColor4D[n];
            std::copy(data.colors.begin(), data.colors.end(), mesh->mColors[0]);
        }
        const auto corners = data.corners.empty() ? n : static_cast<unsigned>(data.corners.size());
        mesh->mNumFaces = corners / 3;
        mesh->mFaces = new aiFace[corners / 3];
        for (unsigned f = 0; f < corners / 3; ++f) {
            mesh->mFaces[f].mNumIndices = 3;
            mesh->mFaces[f].mIndices = data.corners.empty()
                                           ? new unsigned[3]{3 * f, 3 * f + 1, 3 * f + 2}
                                           : new unsigned[3]{data.corners[3 * f], data.corners[3 * f + 1], data.corners[3 * f + 2]};
        }
    }
    scene.mRootNode = new aiNode("root");
    scene.mRootNode->mNumChildren = static_cast<unsigned>(nodes.size());
    scene.mRootNode->mChildren = new aiNode*[nodes.size()];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* node = scene.mRootNode->mChildren[i] = new aiNode(nodes[i].name);
        node->mParent = scene.mRootNode;
        node->mTransformation = nodes[i].transform;
        node->mNumMeshes = static_cast<unsigned>(nodes[i].meshes.size());
        node->mMeshes = new unsigned[nodes[i].meshes.size()];
        std::copy(nodes[i].meshes.begin(), nodes[i].meshes.end(), node->mMeshes);
    }
    Assimp::Exporter exporter;
    return exporter.Export(&scene, exporterId.c_str(), path) == aiReturn_SUCCESS ? "" : exporter.GetErrorString();
}

} // namespace converttest
