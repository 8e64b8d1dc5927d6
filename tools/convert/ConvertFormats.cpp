#include "convert/ConvertFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace sbm_convert {

const std::vector<OutputFormat>& OutputFormats() {
    static const std::vector<OutputFormat> formats = {
        {"sbm", "", "SBM (simply binary mesh)", TangentPatch::kNone},
        {"glb", "glb2", "glTF 2.0, binary", TangentPatch::kGltfBinary},
        {"gltf", "gltf2", "glTF 2.0, JSON with a .bin buffer", TangentPatch::kGltfJson},
        {"obj", "obj", "Wavefront OBJ with its .mtl", TangentPatch::kNone},
        {"ply", "ply", "PLY, text", TangentPatch::kNone},
        {"fbx", "fbx", "FBX, binary", TangentPatch::kNone},
        {"dae", "collada", "COLLADA", TangentPatch::kNone},
    };
    return formats;
}

const OutputFormat* FindOutputFormat(std::string_view name) {
    for (const OutputFormat& format : OutputFormats()) {
        const bool same = std::equal(name.begin(), name.end(), format.name.begin(), format.name.end(),
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (same) return &format;
    }
    return nullptr;
}

const OutputFormat* OutputFormatOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return nullptr;
    return FindOutputFormat(std::string_view(extension).substr(1));
}

std::string OutputFormatNames() {
    std::string names;
    for (const OutputFormat& format : OutputFormats()) {
        if (!names.empty()) names += ", ";
        names += format.name;
    }
    return names;
}

} // namespace sbm_convert
