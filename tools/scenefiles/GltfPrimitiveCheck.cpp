// glTF: Assimp's reader makes count - 1 faces for a line strip and count - 2
// for a triangle strip or fan, in unsigned arithmetic, so a strip of too few
// vertices asks for four billion faces; and it follows the indices of a line
// loop without checking them against the vertices (a null or stray read), so
// indexed line loops, which a mesh for baking never needs, are refused. It
// also takes a mode outside the seven that glTF defines as one of them.
#include <cstdint>
#include <string>

#include "GltfDocument.h"

namespace scenefiles {

namespace {

using nlohmann::json;

constexpr std::uintmax_t kLineLoop = 2;
constexpr std::intmax_t kLastMode = 6; // triangle fan

// The fewest vertices a primitive of this mode needs for its face count not
// to wrap (0 for modes that have no such count).
std::uintmax_t FewestVertices(std::uintmax_t mode) {
    switch (mode) {
    case 3:
        return 1; // line strip
    case 5:       // triangle strip
    case 6:
        return 2; // triangle fan
    default:
        return 0;
    }
}

// "" or the reason a mode is refused: one outside the seven glTF defines.
std::string CheckMode(const json* mode, const std::string& where) {
    if (mode != nullptr && mode->is_number_integer() &&
        (mode->get<std::intmax_t>() < 0 || mode->get<std::intmax_t>() > kLastMode))
        return where + " has the unknown mode " + mode->dump();
    return "";
}

} // namespace

std::string CheckGltfPrimitives(const json& document) {
    const json* meshes = Member(document, "meshes");
    if (meshes != nullptr && meshes->is_object()) { // version 1 names its meshes
        for (const auto& [name, mesh] : meshes->items()) {
            const json* primitives = Member(mesh, "primitives");
            if (primitives == nullptr || !primitives->is_array()) continue;
            for (std::size_t p = 0; p < primitives->size(); ++p)
                if (std::string reason = CheckMode(Member((*primitives)[p], "mode"),
                                                   "glTF mesh \"" + name + "\" primitive " + std::to_string(p));
                    !reason.empty())
                    return reason;
        }
        return "";
    }
    if (meshes == nullptr || !meshes->is_array()) return "";
    const json* accessors = Member(document, "accessors");
    for (std::size_t m = 0; m < meshes->size(); ++m) {
        const json* primitives = Member((*meshes)[m], "primitives");
        if (primitives == nullptr || !primitives->is_array()) continue;
        for (std::size_t p = 0; p < primitives->size(); ++p) {
            const json& primitive = (*primitives)[p];
            const json* mode = Member(primitive, "mode");
            if (std::string reason = CheckMode(mode, "glTF mesh " + std::to_string(m) + " primitive " + std::to_string(p));
                !reason.empty())
                return reason;
            if (mode == nullptr || !mode->is_number_unsigned()) continue;
            const json* indices = Member(primitive, "indices");
            if (mode->get<std::uintmax_t>() == kLineLoop && indices != nullptr)
                return "glTF mesh " + std::to_string(m) + " primitive " + std::to_string(p) +
                       " is an indexed line loop, which is not read";
            const std::uintmax_t fewest = FewestVertices(mode->get<std::uintmax_t>());
            if (fewest == 0) continue;
            // The vertices drawn: the indices when given, else the positions.
            const json* attributes = Member(primitive, "attributes");
            const json* positions = attributes != nullptr ? Member(*attributes, "POSITION") : nullptr;
            const json* drawn = Element(accessors, indices != nullptr ? indices : positions);
            const std::uintmax_t count = drawn != nullptr ? Unsigned(*drawn, "count") : 0;
            if (count < fewest)
                return "glTF mesh " + std::to_string(m) + " primitive " + std::to_string(p) + " is a strip or fan of " +
                       std::to_string(count) + " vertices, fewer than its mode needs";
        }
    }
    return "";
}

} // namespace scenefiles
