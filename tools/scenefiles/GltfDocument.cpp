// glTF: the document is parsed once for all its checks. JSON that does not
// parse (text that is not UTF-8, for one) is refused: Assimp's parser takes
// more than JSON allows, and what it takes the checks could not see.
#include "GltfDocument.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace scenefiles {

namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67u;

std::uint32_t Word(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (unsigned k = 0; k < 4; ++k)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return v;
}

// The JSON text of the file, or "".
std::string JsonOf(const InputFile& file) {
    const bool binary = file.head.size() >= 20 && Word(file.head, 0) == kGlbMagic;
    if (binary) {
        const std::uintmax_t length = Word(file.head, 12);
        if (length > file.size - 20) return "";
        std::ifstream in(file.path, std::ios::binary);
        std::string text(static_cast<std::size_t>(length), '\0');
        in.seekg(20);
        in.read(text.data(), static_cast<std::streamsize>(length));
        return in ? text : std::string();
    }
    if (file.extension != "gltf") return "";
    std::ifstream in(file.path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::string CheckGltf(const InputFile& file) {
    const std::string text = JsonOf(file);
    if (text.empty()) return "";
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return "the glTF file's JSON does not parse";
    if (!document.is_object()) return "";
    using DocumentCheck = std::string (*)(const nlohmann::json&);
    for (DocumentCheck check : {CheckGltfNodes, CheckGltfPrimitives, CheckGltfAccessors, CheckGltfSkins, CheckGltfBuffers})
        if (std::string reason = check(document); !reason.empty()) return reason;
    return "";
}

const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto at = object.find(name);
    return at == object.end() ? nullptr : &*at;
}

const nlohmann::json* Element(const nlohmann::json* list, const nlohmann::json* index) {
    if (list == nullptr || !list->is_array() || index == nullptr || !index->is_number_unsigned()) return nullptr;
    const std::uintmax_t at = index->get<std::uintmax_t>();
    return at < list->size() ? &(*list)[at] : nullptr;
}

std::uintmax_t Unsigned(const nlohmann::json& object, const char* name) {
    const nlohmann::json* value = Member(object, name);
    return value != nullptr && value->is_number_unsigned() ? value->get<std::uintmax_t>() : 0;
}

} // namespace scenefiles
