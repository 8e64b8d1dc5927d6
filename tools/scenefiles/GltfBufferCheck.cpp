// glTF: Assimp's reader of version 1 files reads a buffer whose byteLength is
// missing or zero through a null pointer. Every buffer of either version
// must declare a length of at least one byte (version 2 requires it anyway),
// and name a file that Assimp's path clean-up can take (see InputChecks.h).
#include <string>

#include "GltfDocument.h"

namespace scenefiles {

namespace {

using nlohmann::json;

bool HasLength(const json& buffer) {
    if (!buffer.is_object()) return false;
    const auto length = buffer.find("byteLength");
    return length != buffer.end() && length->is_number() && length->get<double>() >= 1.0;
}

bool HasOpenableUri(const json& buffer) {
    if (!buffer.is_object()) return true;
    const auto uri = buffer.find("uri");
    return uri == buffer.end() || !uri->is_string() || IsOpenableName(uri->get_ref<const std::string&>());
}

} // namespace

std::string CheckGltfBuffers(const json& document) {
    const auto buffers = document.find("buffers");
    if (buffers == document.end()) return "";
    // Version 2 lists the buffers, version 1 names them.
    if (buffers->is_array()) {
        for (std::size_t b = 0; b < buffers->size(); ++b)
            if (!HasLength((*buffers)[b])) return "glTF buffer " + std::to_string(b) + " declares no length";
            else if (!HasOpenableUri((*buffers)[b]))
                return "glTF buffer " + std::to_string(b) + " names a file that ends in \"://\"";
    } else if (buffers->is_object()) {
        for (const auto& [name, buffer] : buffers->items())
            if (!HasLength(buffer)) return "glTF buffer \"" + name + "\" declares no length";
            else if (!HasOpenableUri(buffer)) return "glTF buffer \"" + name + "\" names a file that ends in \"://\"";
    }
    return "";
}

} // namespace scenefiles
