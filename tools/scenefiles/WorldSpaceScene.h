#pragma once

#include <memory>

#include <assimp/scene.h>

namespace scenefiles {

// The scene's meshes placed in the world, for formats without a node tree:
// every mesh a node holds becomes a mesh of its own under the root, named
// after the node, or, with merge, all of them one mesh (for formats that hold
// one). A mesh under an identity transform is copied bit for bit; any other
// gets its positions transformed and its normals by the inverse transpose,
// at unit length, and under a mirroring transform its faces' corners
// reversed. Vertex channels that only some merged meshes have are filled
// with zeros for the others. One default material.
std::unique_ptr<aiScene> WorldSpaceScene(const aiScene& scene, bool merge);

} // namespace scenefiles
