#pragma once

#include <cstdint>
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

// What the checks read of a document that may hold anything: the member
// `name` of an object, the element of an array at an index the document
// gives, an unsigned member; nullptr (or 0) where the document has no such
// thing.
const nlohmann::json* Member(const nlohmann::json& object, const char* name);
const nlohmann::json* Element(const nlohmann::json* list, const nlohmann::json* index);
std::uintmax_t Unsigned(const nlohmann::json& object, const char* name);

} // namespace scenefiles
