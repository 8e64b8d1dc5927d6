#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

namespace sbm_convert {

// One use of a mesh by a node of the scene, placed in the world.
struct MeshInstance {
    const aiMesh* mesh = nullptr;
    aiMatrix4x4 world;     // the node's transform times those of its parents
    bool identity = true;  // world is exactly the identity: values are kept as they are
    bool mirrored = false; // world turns space inside out: the faces' corners are reversed
    std::string name;      // the node's name, made unique among the instances
};

// Every mesh instance of the node tree, depth first, in the order of the
// nodes and of their mesh lists. A node met a second time and a mesh index
// outside the scene are passed over. A scene without a node tree gives each
// of its meshes once, unplaced, named after the mesh.
std::vector<MeshInstance> CollectMeshInstances(const aiScene& scene);

} // namespace sbm_convert
