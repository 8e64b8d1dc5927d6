#pragma once

#include <string>

#include <assimp/scene.h>

namespace scenefiles {

// Writes the scene's triangle meshes as Wavefront OBJ text: per mesh an `o`
// line, its positions (with vertex colours as three more numbers when it
// has them), UVs and normals each welded to exactly equal values, and faces
// indexing them, all in smoothing group 1 when there are normals (so that
// readers use them rather than shade the faces flat). Every number is the
// shortest text that reads back as the same float, so a reader gets every
// bit back; nothing is transformed or normalised. Returns the reason a write failed, "" on success.
std::string WriteObj(const aiScene& scene, const std::string& path);

} // namespace scenefiles
