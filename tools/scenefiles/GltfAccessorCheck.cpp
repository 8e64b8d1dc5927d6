// glTF: Assimp's reader keeps an accessor's component type (and a sparse
// accessor's index type) in an enumeration without checking it, so a number
// outside the six that glTF defines is a value the type cannot hold.
#include <cstdint>
#include <string>

#include "GltfDocument.h"

namespace scenefiles {

namespace {

using nlohmann::json;

bool IsComponentType(const json& value) {
    if (!value.is_number_integer()) return true; // not read as one: the reader takes its default
    switch (value.get<std::intmax_t>()) {
    case 5120: // byte
    case 5121: // unsigned byte
    case 5122: // short
    case 5123: // unsigned short
    case 5125: // unsigned int
    case 5126: // float
        return true;
    default:
        return false;
    }
}

const json* Member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto at = object.find(name);
    return at == object.end() ? nullptr : &*at;
}

// "" or the reason accessor `name` is refused.
std::string CheckAccessor(const json& accessor, const std::string& name) {
    const json* type = Member(accessor, "componentType");
    if (type != nullptr && !IsComponentType(*type))
        return "glTF accessor " + name + " has the unknown component type " + type->dump();
    const json* sparse = Member(accessor, "sparse");
    const json* indices = sparse != nullptr ? Member(*sparse, "indices") : nullptr;
    const json* indexType = indices != nullptr ? Member(*indices, "componentType") : nullptr;
    if (indexType != nullptr && !IsComponentType(*indexType))
        return "glTF accessor " + name + " has sparse indices of the unknown component type " + indexType->dump();
    return "";
}

} // namespace

std::string CheckGltfAccessors(const json& document) {
    const json* accessors = Member(document, "accessors");
    if (accessors == nullptr) return "";
    // Version 2 lists the accessors, version 1 names them.
    if (accessors->is_array()) {
        for (std::size_t a = 0; a < accessors->size(); ++a)
            if (std::string reason = CheckAccessor((*accessors)[a], std::to_string(a)); !reason.empty()) return reason;
    } else if (accessors->is_object()) {
        for (const auto& [name, accessor] : accessors->items())
            if (std::string reason = CheckAccessor(accessor, "\"" + name + "\""); !reason.empty()) return reason;
    }
    return "";
}

} // namespace scenefiles
