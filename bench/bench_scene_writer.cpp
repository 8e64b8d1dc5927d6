// The glTF writer on scenes of many small meshes: N one-triangle meshes, each
// under a node of its own with a translation, with normals, UVs and colours
// (a scene of 100,000 of them took Assimp's glTF exporter minutes). Counters,
// each the median over the iterations:
//   ours_s        our .glb of the 100,000-mesh scene, in seconds
//   ours_small_s  our .glb of a 2,000-mesh scene
//   assimp_small_s Assimp's glb2 exporter on the same 2,000-mesh scene (the
//                 baseline: the exporter the glTF formats used before)
//   speedup_small assimp_small_s / ours_small_s
//   scaling       (ours_s / 100,000) / (ours_small_s / 2,000): 1 when the
//                 time per mesh does not grow with the scene
// Files live in a temporary folder, removed at the end.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include "scenefiles/SceneFormats.h"
#include "scenefiles/SceneWriter.h"
#include "support/Median.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kLarge = 100000, kSmall = 2000;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::unique_ptr<aiScene> ManyTriangles(unsigned count) {
    auto scene = std::make_unique<aiScene>();
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { new aiMaterial };
    scene->mRootNode = new aiNode("root");
    scene->mNumMeshes = count;
    scene->mMeshes = new aiMesh*[count];
    scene->mRootNode->mNumChildren = count;
    scene->mRootNode->mChildren = new aiNode*[count];
    for (unsigned i = 0; i < count; ++i) {
        auto* mesh = scene->mMeshes[i] = new aiMesh;
        mesh->mName = aiString("triangle" + std::to_string(i));
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = 3;
        mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->mNormals = new aiVector3D[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        mesh->mTextureCoords[0] = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->mNumUVComponents[0] = 2;
        mesh->mColors[0] = new aiColor4D[3]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
        auto* node = scene->mRootNode->mChildren[i] = new aiNode(mesh->mName.C_Str());
        node->mParent = scene->mRootNode;
        aiMatrix4x4::Translation(aiVector3D(float(i % 317), float(i / 317), 0), node->mTransformation);
        node->mNumMeshes = 1;
        node->mMeshes = new unsigned[1]{i};
    }
    return scene;
}

void BM_WriteGlb(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-scene-writer-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    const std::filesystem::path folder = pattern;
    const auto large = ManyTriangles(kLarge), small = ManyTriangles(kSmall);
    const scenefiles::SceneFormat& glb = *scenefiles::FindFormat("glb");
    std::vector<double> ours, oursSmall, assimpSmall;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!scenefiles::WriteScene(*large, glb, (folder / "large.glb").string(), {}, nullptr).empty())
            state.SkipWithError("cannot write the large scene");
        ours.push_back(Seconds(start));
        start = Clock::now();
        if (!scenefiles::WriteScene(*small, glb, (folder / "small.glb").string(), {}, nullptr).empty())
            state.SkipWithError("cannot write the small scene");
        oursSmall.push_back(Seconds(start));
        start = Clock::now();
        Assimp::Exporter exporter;
        if (exporter.Export(small.get(), "glb2", (folder / "assimp.glb").string()) != aiReturn_SUCCESS)
            state.SkipWithError("Assimp cannot write the small scene");
        assimpSmall.push_back(Seconds(start));
    }
    state.counters["ours_s"] = Median(ours);
    state.counters["ours_small_s"] = Median(oursSmall);
    state.counters["assimp_small_s"] = Median(assimpSmall);
    state.counters["speedup_small"] = Median(assimpSmall) / Median(oursSmall);
    state.counters["scaling"] = (Median(ours) / kLarge) / (Median(oursSmall) / kSmall);
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_WriteGlb)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
