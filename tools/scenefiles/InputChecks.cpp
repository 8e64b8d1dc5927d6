#include "InputChecks.h"

namespace scenefiles {

namespace {

using Check = std::string (*)(const InputFile&);

constexpr Check kChecks[] = {CheckBlendFile, CheckPlyHeader,    CheckOffHeader,  CheckGlbChunks,
                             CheckGltf,      CheckColladaLists, CheckFbxContent, CheckFbxBinary};

} // namespace

std::string CheckBeforeReading(const InputFile& file) {
    for (Check check : kChecks)
        if (std::string reason = check(file); !reason.empty()) return reason;
    return "";
}

} // namespace scenefiles
