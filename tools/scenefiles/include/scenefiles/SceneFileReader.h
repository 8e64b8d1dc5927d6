#pragma once

#include <memory>
#include <optional>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "quorvel/sdk/IProgressCallback.h"

namespace scenefiles {

// Reads a scene file of any format Assimp knows, as the file has it: no
// triangulation, no welding, no generated data; its structure is checked.
// The one reader of scene files: whatever a file holds, reading it ends in
// bounded time and memory with the scene or a clear error:
// - only a regular file is read (a pipe or a device is refused at once);
// - known faults of Assimp's readers are checked for first (InputChecks.h);
// - the heap may grow only by a bound that follows the file's size
//   (HeapCap.h);
// - every further file it names (a glTF buffer, a material library) must
//   lie in the file's folder (CheckedIOSystem.h);
// - faces that refer to vertices a mesh does not have are refused.
// Colours come out sRGB-encoded whatever the format: glTF's linear COLOR_0
// values become the nearest 8-bit sRGB values (as fractions of 255).
// The scene lives as long as the reader.
class SceneFileReader {
public:
    SceneFileReader();
    ~SceneFileReader();
    SceneFileReader(const SceneFileReader&) = delete;
    SceneFileReader& operator=(const SceneFileReader&) = delete;

    // Returns the error text ("cannot read <path>: <reason>"), "" on
    // success. A progress callback that answers false stops the reading with
    // "Aborted by user".
    std::string Read(const std::string& path, QuorvelC_SDK_106::IProgressCallback* progress);
    const aiScene& Scene() const noexcept { return *scene; }

    // The length of one unit of the file in centimetres, where the file
    // declares it (FBX's UnitScaleFactor); positions are left in those units.
    std::optional<double> CentimetresPerUnit() const;

private:
    Assimp::Importer importer;
    std::unique_ptr<aiScene> scene;
    bool stopped = false; // set by the progress handler the importer owns
};

} // namespace scenefiles
