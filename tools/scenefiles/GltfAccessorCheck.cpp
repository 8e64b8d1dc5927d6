// glTF: Assimp's reader keeps an accessor's component type (and a sparse
// accessor's index type) in an enumeration without checking it, so a number
// outside the six that glTF defines is a value the type cannot hold. It
// checks an accessor's extent against its buffer view without the
// accessor's own offset, and copies past the buffer where that offset takes
// the last element: every element must lie inside the buffer.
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

std::uintmax_t ComponentBytes(std::uintmax_t type) {
    switch (type) {
    case 5120:
    case 5121:
        return 1;
    case 5122:
    case 5123:
        return 2;
    default:
        return 4;
    }
}

std::uintmax_t Components(const json* type) {
    if (type == nullptr || !type->is_string()) return 1; // the reader's default, a scalar
    static const struct {
        const char* name;
        std::uintmax_t components;
    } kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT2", 4}, {"MAT3", 9}, {"MAT4", 16}};
    for (const auto& t : kTypes)
        if (type->get_ref<const std::string&>() == t.name) return t.components;
    return 1;
}

// Whether the elements of an accessor lie inside its buffer (version 1
// names its views, so none is found there and nothing is checked).
bool InsideItsBuffer(const json& document, const json& accessor) {
    const json* view = Element(Member(document, "bufferViews"), Member(accessor, "bufferView"));
    if (view == nullptr || Member(accessor, "sparse") != nullptr) return true; // nothing read from a view
    const json* buffer = Element(Member(document, "buffers"), Member(*view, "buffer"));
    if (buffer == nullptr) return true; // the reader refuses the file
    const std::uintmax_t count = Unsigned(accessor, "count");
    if (count == 0) return true;
    const std::uintmax_t element =
        ComponentBytes(Unsigned(accessor, "componentType")) * Components(Member(accessor, "type"));
    const std::uintmax_t stride = Unsigned(*view, "byteStride") != 0 ? Unsigned(*view, "byteStride") : element;
    const std::uintmax_t start = Unsigned(*view, "byteOffset"), offset = Unsigned(accessor, "byteOffset");
    const std::uintmax_t length = Unsigned(*buffer, "byteLength");
    constexpr std::uintmax_t kHuge = std::uintmax_t(1) << 48; // beyond any buffer: no sum below can wrap
    if (count > kHuge || stride > kHuge || start > kHuge || offset > kHuge || element > kHuge) return false;
    if (count - 1 > (kHuge - element) / stride) return false; // stride >= element >= 1
    return start + offset + (count - 1) * stride + element <= length;
}

// "" or the reason accessor `name` is refused.
std::string CheckAccessor(const json& document, const json& accessor, const std::string& name) {
    const json* type = Member(accessor, "componentType");
    if (type != nullptr && !IsComponentType(*type))
        return "glTF accessor " + name + " has the unknown component type " + type->dump();
    const json* sparse = Member(accessor, "sparse");
    const json* indices = sparse != nullptr ? Member(*sparse, "indices") : nullptr;
    const json* indexType = indices != nullptr ? Member(*indices, "componentType") : nullptr;
    if (indexType != nullptr && !IsComponentType(*indexType))
        return "glTF accessor " + name + " has sparse indices of the unknown component type " + indexType->dump();
    if (!InsideItsBuffer(document, accessor)) return "glTF accessor " + name + " reaches past the end of its buffer";
    return "";
}

} // namespace

std::string CheckGltfAccessors(const json& document) {
    const json* accessors = Member(document, "accessors");
    if (accessors == nullptr) return "";
    // Version 2 lists the accessors, version 1 names them.
    if (accessors->is_array()) {
        for (std::size_t a = 0; a < accessors->size(); ++a)
            if (std::string reason = CheckAccessor(document, (*accessors)[a], std::to_string(a)); !reason.empty())
                return reason;
    } else if (accessors->is_object()) {
        for (const auto& [name, accessor] : accessors->items())
            if (std::string reason = CheckAccessor(document, accessor, "\"" + name + "\""); !reason.empty())
                return reason;
    }
    return "";
}

} // namespace scenefiles
