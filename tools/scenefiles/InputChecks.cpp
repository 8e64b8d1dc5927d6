/*
 * Runs the checks in the table's order and returns the first reason given, so the checks after a
 * refusal do not run.
 */
#include "InputChecks.h"

namespace scenefiles {

namespace {

using Check = std::string (*)(const InputFile&);

constexpr Check kChecks[] = {CheckBlendFile,    CheckPlyHeader,  CheckOffHeader, CheckGlbChunks,    CheckGltf,
                             CheckColladaLists, CheckFbxContent, CheckFbxBinary, CheckObjStatements};

} // namespace

bool IsOpenableName(std::string_view name) {
    constexpr std::string_view kScheme = "://";
    // The length test comes first because the substr start would wrap round for names under three
    // characters.
    return name.size() < kScheme.size() || name.substr(name.size() - kScheme.size()) != kScheme;
}

std::string CheckBeforeReading(const InputFile& file) {
    for (Check check : kChecks)
        if (std::string reason = check(file); !reason.empty()) return reason;
    return "";
}

} // namespace scenefiles
