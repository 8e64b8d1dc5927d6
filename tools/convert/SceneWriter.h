#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

#include "convert/ConvertFormats.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_convert {

// Writes the scene in a format of the table through Assimp's exporter, then
// adds the tangents (see GltfTangents) where the format needs them. The
// target and its companion files appear only when all is written; a progress
// callback that answers false stops it with "Aborted by user" and nothing
// changes on disk. Returns the error text, "" on success.
std::string WriteScene(const aiScene& scene, const OutputFormat& format, const std::string& target,
                       const std::vector<std::vector<float>>& tangents, QuorvelC_SDK_106::IProgressCallback* progress);

} // namespace sbm_convert
