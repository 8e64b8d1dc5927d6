// Feeds arbitrary bytes to the scene-file reader as a file: the first line
// names the format by its extension, the rest is the file. Whatever the file holds, the read
// ends with a scene or an error; a scene it answers has every face corner
// inside its mesh and every node's meshes inside the scene.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "scenefiles/SceneFileReader.h"

namespace {

// The format families fuzzed, each by the extension it is read under. Other
// first lines are passed over, so that the fuzzer's time goes to these.
constexpr std::string_view kExtensions[] = {"obj", "gltf", "glb", "ply", "stl", "off", "dae", "fbx"};

bool Fuzzed(std::string_view extension) {
    for (std::string_view known : kExtensions)
        if (extension == known) return true;
    return false;
}

// A folder of this process alone, so that whatever a file names beside
// itself (a buffer, a material library) is either missing or another input.
std::string ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string folder =
        std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-scene-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

void CheckNode(const aiScene& scene, const aiNode& node, std::size_t depth) {
    if (depth > 100000) std::abort();
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        if (node.mMeshes[i] >= scene.mNumMeshes) std::abort();
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        if (node.mChildren[i] == nullptr)
            std::abort();
        else
            CheckNode(scene, *node.mChildren[i], depth + 1);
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
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = input.find('\n');
    if (eol == std::string_view::npos || !Fuzzed(input.substr(0, eol))) return 0;
    const std::string_view bytes = input.substr(eol + 1);
    static const std::string folder = ScratchFolder();
    const std::string path = folder + "/input." + std::string(input.substr(0, eol));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);

    {
        scenefiles::SceneFileReader reader;
        if (reader.Read(path, nullptr).empty()) CheckScene(reader.Scene());
    }
    std::remove(path.c_str());
    return 0;
}
