#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

#include "quorvel/sdk/IProgressCallback.h"
#include "scenefiles/SceneFormats.h"

namespace scenefiles {

// The one writer of scene files: writes the scene in a format of the table
// (our OBJ or glTF writer, or Assimp's exporter through checked file access),
// merged into one mesh in world space for formats that hold one, and puts the
// result in place through StagedOutput. A progress callback that answers
// false stops it with "Aborted by user" and nothing changes on disk.
// tangents: per mesh of the scene, four floats per vertex (unit tangent and
// handedness), or empty; only glTF carries them. What the format changes
// (several meshes merged into one) goes to warnings when given. Returns the
// error text, "cannot write <target>: <cause>", "" on success.
std::string WriteScene(const aiScene& scene, const SceneFormat& format, const std::string& target,
                       const std::vector<std::vector<float>>& tangents, QuorvelC_SDK_106::IProgressCallback* progress,
                       std::vector<std::string>* warnings = nullptr);

} // namespace scenefiles
