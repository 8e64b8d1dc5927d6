// End to end: the host program imports a generated SBM file through the
// installed-style plug-in folder and saves the scene as glTF; read back, the
// file holds the SBM file's positions (in file axes) and UVs, corner by corner.

#include <sys/wait.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include "ImportTestSupport.h"
#include "generate/Shapes.h"

namespace importtest {
namespace {

TEST_F(ImportTest, TheHostProgramImportsAndSavesAsGltf) {
    HostGeometry geometry(nullptr, L"generated");
    sbm_generate::ShapeOptions options;
    options.size = 6;
    options.vertexColors = true;
    ASSERT_TRUE(sbm_generate::GenerateShape("torus", options, *geometry.AddPolyMesh()));
    const std::string in = (folder / "torus.sbm").string();
    const std::string out = (folder / "torus.gltf").string();
    ASSERT_EQ(WriteSbmFile(in, geometry), "");

    const std::string command = std::string("QUORVEL_MAX_PLUGINS=") + QUORVEL_PLUGIN_FOLDER + " " + MAXHOST_PROGRAM +
                                " -q import " + in + " --save " + out + " > " + (folder / "log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "maxhost did not end normally (" << status << ")";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const aiScene* scene = aiImportFile(out.c_str(), 0);
    ASSERT_NE(scene, nullptr) << aiGetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh& mesh = *scene->mMeshes[0];
    const IPolyMesh& source = *geometry.GetPolyMesh(0);
    ASSERT_EQ(mesh.mNumFaces, source.GetNumPositionFaces());
    ASSERT_NE(mesh.mTextureCoords[0], nullptr);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        ASSERT_EQ(mesh.mFaces[f].mNumIndices, 3u);
        for (unsigned c = 0; c < 3; ++c) {
            const unsigned v = mesh.mFaces[f].mIndices[c];
            const Vector& p = source.GetPositions()[source.GetPositionFaces()[f].GetIndex(c)];
            const Vector2& uv = source.GetUVs()[source.GetUVFaces()[f].GetIndex(c)];
            EXPECT_EQ(mesh.mVertices[v], aiVector3D(p.x, p.y, p.z)) << f << " " << c;
            EXPECT_NEAR(mesh.mTextureCoords[0][v].x, uv.x, 1e-6f) << f << " " << c;
            EXPECT_NEAR(mesh.mTextureCoords[0][v].y, uv.y, 1e-6f) << f << " " << c;
        }
    }
    aiReleaseImport(scene);
}

} // namespace
} // namespace importtest
