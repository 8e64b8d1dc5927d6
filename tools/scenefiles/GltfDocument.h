#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "InputChecks.h"

namespace scenefiles {

// The checks of a glTF document (the JSON of a .gltf file or of a GLB file's
// first chunk), each "" or the reason the file is refused.
std::string CheckGltfNodes(const nlohmann::json& document);      // GltfNodeCheck.cpp
std::string CheckGltfPrimitives(const nlohmann::json& document); // GltfPrimitiveCheck.cpp
std::string CheckGltfAccessors(const nlohmann::json& document);  // GltfAccessorCheck.cpp
std::string CheckGltfSkins(const nlohmann::json& document);      // GltfSkinCheck.cpp
std::string CheckGltfBuffers(const nlohmann::json& document);    // GltfBufferCheck.cpp

} // namespace scenefiles
