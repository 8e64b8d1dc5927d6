// Every written format through the one writer and back through the one
// reader: node trees with several meshes on a node, and names that are
// neither UTF-8 nor free of markup, as files from elsewhere can have them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "scenefiles/SceneFileReader.h"
#include "scenefiles/SceneFormats.h"
#include "scenefiles/SceneWriter.h"

namespace scenetest {
namespace {

aiMesh* Triangle(const std::string& name, float z) {
    auto* mesh = new aiMesh;
    mesh->mName = aiString(name);
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{{0, 0, z}, {1, 0, z}, {0, 1, z}};
    mesh->mNormals = new aiVector3D[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->mColors[0] = new aiColor4D[3]{{1, 0, 0, 1}, {0, 1, 0, 102 / 255.0f}, {0, 0, 1, 0}};
    mesh->mNumFaces = 1;
    mesh->mFaces = new aiFace[1];
    mesh->mFaces[0].mNumIndices = 3;
    mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
    return mesh;
}

// root -> "Caf\xe9 <&\">" holding meshes 0 and 1 -> a child holding mesh 2.
std::unique_ptr<aiScene> AwkwardScene() {
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { new aiMaterial };
    scene->mNumMeshes = 3;
    scene->mMeshes = new aiMesh* [3] { Triangle("m\xff<0>", 0), Triangle("m&1", 1), Triangle("\xc3", 2) };
    scene->mRootNode = new aiNode("root");
    auto* node = new aiNode("Caf\xe9 <&\">");
    node->mParent = scene->mRootNode;
    node->mNumMeshes = 2;
    node->mMeshes = new unsigned[2]{0, 1};
    aiMatrix4x4::Translation(aiVector3D(1, 2, 3), node->mTransformation);
    auto* child = new aiNode("child");
    child->mParent = node;
    child->mNumMeshes = 1;
    child->mMeshes = new unsigned[1]{2};
    node->mNumChildren = 1;
    node->mChildren = new aiNode* [1] { child };
    scene->mRootNode->mNumChildren = 1;
    scene->mRootNode->mChildren = new aiNode* [1] { node };
    return scene;
}

unsigned Faces(const aiScene& scene) {
    unsigned faces = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
        faces += scene.mMeshes[m]->mNumFaces;
    return faces;
}

TEST(SceneWriters, EveryFormatTakesAwkwardNamesAndNestedNodes) {
    QuorvelTest::ScratchFolder folder("scene-writers");
    const auto scene = AwkwardScene();
    for (const scenefiles::SceneFormat& format : scenefiles::WrittenFormats()) {
        if (format.writer == scenefiles::Writer::kSbm || format.writer == scenefiles::Writer::kNone) continue;
        SCOPED_TRACE(std::string(format.name));
        const std::string path = folder.File("scene." + std::string(format.name));
        std::vector<std::string> warnings;
        ASSERT_EQ(scenefiles::WriteScene(*scene, format, path, {}, nullptr, &warnings), "");
        EXPECT_EQ(warnings.size(), format.oneMesh ? 1u : 0u);
        scenefiles::SceneFileReader reader;
        ASSERT_EQ(reader.Read(path, nullptr), "");
        EXPECT_EQ(Faces(reader.Scene()), 3u);
        if (format.writer == scenefiles::Writer::kGltf || format.writer == scenefiles::Writer::kCollada) {
            const aiNode* node = reader.Scene().mRootNode->FindNode("Caf\xef\xbf\xbd <&\">");
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->mTransformation.a4, 1.0f);
            EXPECT_NE(node->FindNode("child"), nullptr);
            // The colours as they were (bytes, as fractions of 255), alpha included.
            const aiMesh& mesh = *reader.Scene().mMeshes[0];
            ASSERT_NE(mesh.mColors[0], nullptr);
            EXPECT_EQ(mesh.mColors[0][1].g, 1.0f);
            EXPECT_EQ(mesh.mColors[0][1].a, 102 / 255.0f);
        }
    }
}

// A glTF text names its buffer file, in UTF-8: a file name that is not is
// refused, with nothing written.
TEST(SceneWriters, AGltfTextOfANameThatIsNotUtf8IsRefused) {
    QuorvelTest::ScratchFolder folder("scene-writers");
    const auto scene = AwkwardScene();
    const std::string path = folder.File("caf\xe9.gltf");
    EXPECT_NE(scenefiles::WriteScene(*scene, *scenefiles::FindFormat("gltf"), path, {}, nullptr).find("not UTF-8"),
              std::string::npos);
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_EQ(scenefiles::WriteScene(*scene, *scenefiles::FindFormat("glb"), folder.File("caf\xe9.glb"), {}, nullptr),
              "");
}

} // namespace
} // namespace scenetest
