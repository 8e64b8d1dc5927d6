// Feeds arbitrary bytes to the scene-file reader as a file of the format the
// first byte names (the rest is the file). Whatever the file holds, the read
// ends with a scene or an error; a scene it answers has every face corner
// inside its mesh and every node's meshes inside the scene.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "scenefiles/SceneFileReader.h"

namespace {

// The formats that reach Assimp, each by the extension it is read under.
constexpr const char* kExtensions[] = {"obj", "gltf", "glb", "ply", "stl", "off", "dae", "fbx"};
constexpr std::size_t kFormats = sizeof kExtensions / sizeof kExtensions[0];

// A folder of this process alone, so that whatever a file names beside
// itself (a buffer, a material library) is either missing or another input.
std::string ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string folder = std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-scene-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

void CheckNode(const aiScene& scene, const aiNode& node, std::size_t depth) {
    if (depth > 100000) std::abort();
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        if (node.mMeshes[i] >= scene.mNumMeshes) std::abort();
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        if (node.mChildren[i] == nullptr) std::abort();
        else CheckNode(scene, *node.mChildren[i], depth + 1);
}

void CheckScene(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            for (unsigned k = 0; k < face.mNumIndices; ++k)
                if (face.mIndices[k] >= mesh.mNumVertices) std::abort();
        }
    }
    if (scene.mRootNode != nullptr) CheckNode(scene, *scene.mRootNode, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::string folder = ScratchFolder();
    const std::string path = folder + "/input." + kExtensions[data[0] % kFormats];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 1 && std::fwrite(data + 1, 1, size - 1, file) != size - 1) std::abort();
    std::fclose(file);

    {
        scenefiles::SceneFileReader reader;
        if (reader.Read(path, nullptr).empty()) CheckScene(reader.Scene());
    }
    std::remove(path.c_str());
    return 0;
}
