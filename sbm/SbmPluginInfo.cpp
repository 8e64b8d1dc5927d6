/*
 * Gives the SBM plug-ins their version number and decides from the extension whether a file name
 * is one of theirs.
 */
#include "sbm/SbmPluginInfo.h"

#include <string>

#include "quorvel/sbm/GetFileExtension.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

void GetSbmPluginVersion(sVERSION& v) noexcept {
    v.major = 3;
    v.minor = 19;
    v.revision = 3;
}

bool HasSbmExtension(IHost* host, IString* fileName) noexcept {
    if (fileName == nullptr) return false;
    IString* extension = nullptr;
    bool result = false;
    try {
        extension = host != nullptr ? host->CreateString() : nullptr;
        if (extension != nullptr) {
            GetFileExtension(fileName, extension);
            result = std::wstring(extension->GetUnicode()) == L".SBM";
        }
    } catch (...) {
        result = false;
    }
    // Placed after the try block so that the string is released on the failure path too, not just
    // when the comparison succeeds.
    if (extension != nullptr) extension->Release();
    return result;
}

} // namespace MeshImporterExporter_sbm
