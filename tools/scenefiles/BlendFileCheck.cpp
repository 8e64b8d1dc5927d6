// Blender's own files: Assimp has a reader for the layout of old releases
// only and fails on today's files with a parser message that helps nobody.
#include "InputChecks.h"

namespace scenefiles {

std::string CheckBlendFile(const InputFile& file) {
    const bool signature = file.head.substr(0, 7) == "BLENDER";
    if (file.extension != "blend" && !signature) return "";
    return "Blender files cannot be read; export glTF, FBX or OBJ from Blender";
}

} // namespace scenefiles
