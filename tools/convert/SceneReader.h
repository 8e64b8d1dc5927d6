#pragma once

#include <string>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_convert {

// Reads a scene file of any format Assimp knows, as the file has it: no
// triangulation, no welding, no generated data; only its structure is checked.
// The scene lives as long as the reader.
class SceneReader {
public:
    // Returns the error text, "" on success. A progress callback that answers
    // false stops the reading with "Aborted by user".
    std::string Read(const std::string& path, QuorvelC_SDK_106::IProgressCallback* progress);
    const aiScene& Scene() const noexcept { return *scene; }

private:
    Assimp::Importer importer;
    const aiScene* scene = nullptr;
    bool stopped = false; // set by the progress handler the importer owns
};

} // namespace sbm_convert
