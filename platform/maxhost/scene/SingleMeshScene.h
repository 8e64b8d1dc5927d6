#pragma once

#include <memory>

struct aiScene;

namespace maxscene {

// The scene as one mesh under its root node, for formats that hold one: each
// node's mesh moved into world space, vertex channels that only some meshes
// have filled with zeros for the others. The materials move to the new scene.
std::unique_ptr<aiScene> SingleMeshScene(aiScene& scene);

} // namespace maxscene
