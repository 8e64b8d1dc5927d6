#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scenefiles {

// Who writes a format: the SDK's SBM writer, Assimp's exporter, or one of our
// own, where Assimp's exporter falls short: OBJ text (it normalises normals
// again and turns -0 into +0), glTF through the glTF library (it merges
// vertices that differ slightly and writes no tangents) and COLLADA (it drops
// the colours' alpha and writes an empty material). kNone: a format that is
// read but not written; its description says why.
enum class Writer { kSbm, kAssimp, kObj, kGltf, kCollada, kNone };

// One format the programs write (or refuse to). Reading takes every format
// Assimp reads.
struct SceneFormat {
    std::string_view name;        // the --format value and the file extension
    Writer writer;
    std::string_view exporterId;  // Assimp's exporter, for Writer::kAssimp
    std::string_view description;
    bool binary;                  // for Writer::kGltf: one .glb file rather than text and a buffer
    bool oneMesh;                 // the file holds one mesh: the scene goes in merged, in world space
};

// Every format of the table, SBM first.
const std::vector<SceneFormat>& WrittenFormats();

// "" for a format that is written; for one that is not, the message that says
// why and names the formats that are.
std::string NotWritten(const SceneFormat& format);

// The format named (case-insensitive), or null.
const SceneFormat* FindFormat(std::string_view name);

// The format of a path's extension, or null.
const SceneFormat* FormatOfPath(const std::string& path);

// "sbm, glb, gltf, ..." (the formats written) for messages and help;
// without SBM when scene files only are meant.
std::string FormatNames(bool withSbm = true);

} // namespace scenefiles
