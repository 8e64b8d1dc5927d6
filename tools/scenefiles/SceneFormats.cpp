#include "scenefiles/SceneFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace scenefiles {

const std::vector<SceneFormat>& WrittenFormats() {
    static const std::vector<SceneFormat> formats = {
        {"sbm", Writer::kSbm, "", "SBM (simply binary mesh)", TangentPatch::kNone, false},
        {"glb", Writer::kAssimp, "glb2", "glTF 2.0, binary", TangentPatch::kGltfBinary, false},
        {"gltf", Writer::kAssimp, "gltf2", "glTF 2.0, JSON with a .bin buffer", TangentPatch::kGltfJson, false},
        {"obj", Writer::kObj, "", "Wavefront OBJ, every number exact", TangentPatch::kNone, false},
        {"ply", Writer::kAssimp, "ply", "PLY, text, every mesh merged into one", TangentPatch::kNone, true},
        // Assimp 5.2 cannot read back its own binary FBX, so the text form.
        {"fbx", Writer::kAssimp, "fbxa", "FBX, text", TangentPatch::kNone, false},
        {"dae", Writer::kAssimp, "collada", "COLLADA", TangentPatch::kNone, false},
    };
    return formats;
}

const SceneFormat* FindFormat(std::string_view name) {
    for (const SceneFormat& format : WrittenFormats()) {
        const bool same = std::equal(name.begin(), name.end(), format.name.begin(), format.name.end(),
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (same) return &format;
    }
    return nullptr;
}

const SceneFormat* FormatOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return nullptr;
    return FindFormat(std::string_view(extension).substr(1));
}

std::string FormatNames(bool withSbm) {
    std::string names;
    for (const SceneFormat& format : WrittenFormats()) {
        if (!withSbm && format.writer == Writer::kSbm) continue;
        if (!names.empty()) names += ", ";
        names += format.name;
    }
    return names;
}

} // namespace scenefiles
