/*
 * Flattens a scene's node tree into a list of meshes with their world transforms and distinct
 * names. The walk keeps its own stack of nodes paired with accumulated matrices, and each mesh
 * reference of a visited node yields an entry, so a mesh used by two nodes appears twice. Without
 * a root node, each mesh is listed once, untransformed and under its own name.
 */
#include "convert/MeshInstances.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "scenefiles/MirroringTransform.h"

namespace sbm_convert {

namespace {

// Gives "Box", "Box.1", "Box.2", ... for repeated names; "Mesh" for an empty one.
class UniqueNames {
public:
    std::string Take(std::string name) {
        if (name.empty()) name = "Mesh";
        std::string candidate = name;
        // The counter is kept per name, so a third "Box" goes straight to "Box.2". A candidate
        // already taken, such as a node really called "Box.1", is skipped for the next number.
        for (unsigned& next = suffixes[name]; !used.insert(candidate).second;)
            candidate = name + "." + std::to_string(++next);
        return candidate;
    }

private:
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, unsigned> suffixes;
};

// Compares exactly, without a tolerance; a NaN equals nothing and so makes the matrix count as not
// identity.
bool IsIdentity(const aiMatrix4x4& m) {
    const aiMatrix4x4 identity;
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            if (!(m[row][column] == identity[row][column])) return false;
    return true;
}

} // namespace

std::vector<MeshInstance> CollectMeshInstances(const aiScene& scene) {
    std::vector<MeshInstance> instances;
    UniqueNames names;
    if (scene.mMeshes == nullptr) return instances;
    if (scene.mRootNode == nullptr) {
        for (unsigned i = 0; i < scene.mNumMeshes; ++i)
            if (scene.mMeshes[i] != nullptr)
                instances.push_back(
                    {scene.mMeshes[i], aiMatrix4x4(), true, false, names.Take(scene.mMeshes[i]->mName.C_Str())});
        return instances;
    }
    // Depth first without recursion: a hostile file may nest nodes deeply.
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending{{scene.mRootNode, scene.mRootNode->mTransformation}};
    std::unordered_set<const aiNode*> seen;
    while (!pending.empty()) {
        // Copies the pair, because pop_back destroys the original.
        const auto [node, world] = pending.back();
        pending.pop_back();
        // A node reached a second time is skipped, so a cycle in the tree cannot keep the loop
        // running.
        if (!seen.insert(node).second) continue;
        const bool identity = IsIdentity(world), mirrored = scenefiles::IsMirroring(world);
        for (unsigned k = 0; node->mMeshes != nullptr && k < node->mNumMeshes; ++k) {
            const unsigned index = node->mMeshes[k];
            if (index >= scene.mNumMeshes || scene.mMeshes[index] == nullptr) continue;
            instances.push_back({scene.mMeshes[index], world, identity, mirrored, names.Take(node->mName.C_Str())});
        }
        // Children go on the stack last first, so that they come out in order.
        for (unsigned c = node->mNumChildren; c-- > 0;) {
            const aiNode* child = node->mChildren != nullptr ? node->mChildren[c] : nullptr;
            // The parent's matrix stands on the left, so a point passes through the child's
            // transform first.
            if (child != nullptr) pending.emplace_back(child, world * child->mTransformation);
        }
    }
    return instances;
}

} // namespace sbm_convert
