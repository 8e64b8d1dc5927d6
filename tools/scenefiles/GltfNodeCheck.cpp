// glTF: Assimp's reader walks the node tree recursively and makes a node for
// every path to a node, so a file can overflow the stack with a deep chain or
// ask for billions of nodes with children that share children.
#include <cstdint>
#include <vector>

#include "GltfDocument.h"

namespace scenefiles {

namespace {

using nlohmann::json;

// More nodes than this in the tree Assimp would build is no real scene.
constexpr std::uintmax_t kMaxTreeNodes = std::uintmax_t(1) << 22;

} // namespace

std::string CheckGltfNodes(const json& document) {
    const auto nodesAt = document.find("nodes");
    if (nodesAt == document.end() || !nodesAt->is_array()) return "";
    const json& nodes = *nodesAt;
    const std::size_t count = nodes.size();
    std::vector<std::vector<std::size_t>> children(count);
    for (std::size_t n = 0; n < count; ++n) {
        if (!nodes[n].is_object()) continue;
        const auto list = nodes[n].find("children");
        if (list == nodes[n].end() || !list->is_array()) continue;
        for (const json& child : *list)
            if (child.is_number_unsigned() && child.get<std::uintmax_t>() < count)
                children[n].push_back(child.get<std::size_t>());
    }
    // Depth first without recursion: the height and the size of every
    // subtree, each node once.
    enum : unsigned char { kNew, kOpen, kDone };
    std::vector<unsigned char> state(count, kNew);
    std::vector<std::size_t> height(count, 1);
    std::vector<std::uintmax_t> size(count, 1);
    std::vector<std::pair<std::size_t, std::size_t>> stack; // node, next child
    for (std::size_t start = 0; start < count; ++start) {
        if (state[start] != kNew) continue;
        stack.emplace_back(start, 0);
        state[start] = kOpen;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < children[node].size()) {
                const std::size_t child = children[node][next++];
                if (state[child] == kOpen) return "the glTF node tree has a cycle through node " + std::to_string(child);
                if (state[child] == kNew) {
                    state[child] = kOpen;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            for (std::size_t child : children[node]) {
                height[node] = std::max(height[node], height[child] + 1);
                size[node] = std::min(kMaxTreeNodes + 1, size[node] + size[child]);
            }
            state[node] = kDone;
            if (height[node] > kMaxNodeDepth)
                return "the glTF node tree is more than " + std::to_string(kMaxNodeDepth) + " levels deep";
            if (size[node] > kMaxTreeNodes)
                return "the glTF node tree unfolds into more than " + std::to_string(kMaxTreeNodes) + " nodes";
            stack.pop_back();
        }
    }
    return "";
}

} // namespace scenefiles
