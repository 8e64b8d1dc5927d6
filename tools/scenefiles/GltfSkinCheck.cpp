// glTF: for a node with a mesh and a skin, Assimp's reader reads the skin's
// inverse bind matrices without checking that there are any (a null
// pointer) and one for each joint without checking their count. glTF lets a
// skin leave them out (identity matrices); here such a skin is refused.
#include <cstdint>
#include <string>

#include "GltfDocument.h"

namespace scenefiles {

using nlohmann::json;

std::string CheckGltfSkins(const json& document) {
    const json* nodes = Member(document, "nodes");
    if (nodes == nullptr || !nodes->is_array()) return ""; // version 1 names its skins another way
    const json* skins = Member(document, "skins");
    const json* accessors = Member(document, "accessors");
    for (std::size_t n = 0; n < nodes->size(); ++n) {
        const json& node = (*nodes)[n];
        if (Member(node, "mesh") == nullptr) continue;
        const json* skinIndex = Member(node, "skin");
        const json* skin = Element(skins, skinIndex);
        if (skin == nullptr) continue; // none, or none that the reader finds: it refuses the file
        const std::string name = "glTF skin " + skinIndex->dump();
        const json* matrices = Element(accessors, Member(*skin, "inverseBindMatrices"));
        if (matrices == nullptr) return name + " has no inverse bind matrices, which the reader needs";
        const json* joints = Member(*skin, "joints");
        const json* count = Member(*matrices, "count");
        const std::uintmax_t jointCount = joints != nullptr && joints->is_array() ? joints->size() : 0;
        if (count == nullptr || !count->is_number_unsigned() || count->get<std::uintmax_t>() < jointCount)
            return name + " has fewer inverse bind matrices than joints";
    }
    return "";
}

} // namespace scenefiles
