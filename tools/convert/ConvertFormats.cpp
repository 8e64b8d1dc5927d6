/*
 * Keeps the table of output formats and looks entries up by name or by file extension. The lookups
 * and the list of names for messages all read the same table, so a new row reaches each of them.
 */
#include "convert/ConvertFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace sbm_convert {

const std::vector<OutputFormat>& OutputFormats() {
    // Built once and kept, so the pointers FindOutputFormat hands out stay valid.
    static const std::vector<OutputFormat> formats = {
        {"sbm", Writer::kSbm, "", "SBM (simply binary mesh)", TangentPatch::kNone},
        {"glb", Writer::kAssimp, "glb2", "glTF 2.0, binary", TangentPatch::kGltfBinary},
        {"gltf", Writer::kAssimp, "gltf2", "glTF 2.0, JSON with a .bin buffer", TangentPatch::kGltfJson},
        {"obj", Writer::kObj, "", "Wavefront OBJ, every number exact", TangentPatch::kNone},
        {"ply", Writer::kAssimp, "ply", "PLY, text", TangentPatch::kNone},
        // Assimp 5.2 cannot read back its own binary FBX, so the text form.
        {"fbx", Writer::kAssimp, "fbxa", "FBX, text", TangentPatch::kNone},
        {"dae", Writer::kAssimp, "collada", "COLLADA", TangentPatch::kNone},
    };
    return formats;
}

const OutputFormat* FindOutputFormat(std::string_view name) {
    for (const OutputFormat& format : OutputFormats()) {
        // Only the name asked for is lowered, so names in the table must be lower case. Lengths
        // count too: "GLB" matches "glb", "gl" does not.
        const bool same = std::equal(name.begin(), name.end(), format.name.begin(), format.name.end(),
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (same) return &format;
    }
    return nullptr;
}

const OutputFormat* OutputFormatOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // Covers no extension and a lone dot, as in "mesh.", and keeps substr(1) within the text.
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
