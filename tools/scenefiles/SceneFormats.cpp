/*
 * Keeps the table of output formats in one place and answers from it: lookup by name or by a
 * path's extension, the reason an entry cannot be written, and the names to offer in a message.
 * Lookup also finds an entry without a writer, so a caller can take the entry first and then ask
 * NotWritten why it is refused.
 */
#include "scenefiles/SceneFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace scenefiles {

const std::vector<SceneFormat>& WrittenFormats() {
    // Built on the first call and not changed afterwards, so the pointers FindFormat hands out
    // into it stay good until the program ends.
    static const std::vector<SceneFormat> formats = {
        {"sbm", Writer::kSbm, "", "SBM (simply binary mesh)", false, false},
        {"glb", Writer::kGltf, "", "glTF 2.0, binary", true, false},
        {"gltf", Writer::kGltf, "", "glTF 2.0, JSON with a .bin buffer", false, false},
        {"obj", Writer::kObj, "", "Wavefront OBJ, every number exact", false, false},
        {"ply", Writer::kAssimp, "ply", "PLY, text, every mesh merged into one", false, true},
        // Blender (like most tools) refuses text FBX, and Assimp's binary FBX
        // fails in its reader.
        {"fbx", Writer::kNone, "", "FBX is read but not written: the FBX files Assimp writes do not open in Blender",
         false, false},
        {"dae", Writer::kCollada, "", "COLLADA, every number exact", false, false},
    };
    return formats;
}

const SceneFormat* FindFormat(std::string_view name) {
    for (const SceneFormat& format : WrittenFormats()) {
        // Only the asked-for name is lowered, so names in the table must be lower case: "GLB"
        // finds "glb". Giving both ends makes names of different length unequal.
        const bool same = std::equal(name.begin(), name.end(), format.name.begin(), format.name.end(),
                                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        if (same) return &format;
    }
    return nullptr;
}

const SceneFormat* FormatOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    // The extension comes with its dot: "a.glb" gives ".glb" and looks up "glb", while "a" gives
    // "" and "a." gives ".", which name no format.
    if (extension.size() < 2) return nullptr;
    return FindFormat(std::string_view(extension).substr(1));
}

std::string NotWritten(const SceneFormat& format) {
    if (format.writer != Writer::kNone) return "";
    return std::string(format.description) + "; write one of " + FormatNames(false) + " instead";
}

std::string FormatNames(bool withSbm) {
    std::string names;
    for (const SceneFormat& format : WrittenFormats()) {
        // With withSbm false the table yields "glb, gltf, obj, ply, dae"; fbx is left out because
        // it has no writer.
        if (format.writer == Writer::kNone || (!withSbm && format.writer == Writer::kSbm)) continue;
        if (!names.empty()) names += ", ";
        names += format.name;
    }
    return names;
}

} // namespace scenefiles
