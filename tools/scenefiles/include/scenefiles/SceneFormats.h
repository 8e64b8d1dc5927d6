#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scenefiles {

// What has to happen to a written file so that it carries the tangent basis
// the scene exporter leaves out.
enum class TangentPatch { kNone, kGltfJson, kGltfBinary };

// Who writes a format: the SDK's SBM writer, Assimp's exporter, or our own
// OBJ text (Assimp's exporter normalises normals again and turns -0 into +0).
enum class Writer { kSbm, kAssimp, kObj };

// One format the programs write. Reading takes every format Assimp reads.
struct SceneFormat {
    std::string_view name;        // the --format value and the file extension
    Writer writer;
    std::string_view exporterId;  // Assimp's exporter, for Writer::kAssimp
    std::string_view description;
    TangentPatch tangentPatch;
    bool oneMesh;                 // the file holds one mesh: the scene goes in merged, in world space
};

// Every written format, SBM first.
const std::vector<SceneFormat>& WrittenFormats();

// The format named (case-insensitive), or null.
const SceneFormat* FindFormat(std::string_view name);

// The format of a path's extension, or null.
const SceneFormat* FormatOfPath(const std::string& path);

// "sbm, glb, gltf, ..." for messages and help; without SBM when scene files
// only are meant.
std::string FormatNames(bool withSbm = true);

} // namespace scenefiles
