#pragma once

#include <memory>

struct aiScene;

namespace maxhost { class Scene; }

namespace maxscene {

// The steps of ReadSceneFile apart, for callers that time or feed them
// separately.

// The post-processing flags ReadSceneFile passes to the scene reader.
unsigned int SceneReadFlags();

// Adds the nodes of a scene the reader made to `scene`, as ReadSceneFile
// does. Mesh and node indices are checked: anything out of range is left out.
void AddToHostScene(const aiScene& file, maxhost::Scene& scene);

// The file scene for the host scene, as WriteSceneFile writes it; null when
// no node holds a mesh.
std::unique_ptr<aiScene> MakeFileScene(maxhost::Scene& scene);

} // namespace maxscene
