#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scenefiles {

// The start of a file and what is known of it, for the checks below.
struct InputFile {
    std::string path;
    std::string extension; // lower case, without the dot
    std::uintmax_t size = 0;
    std::string_view head; // the first bytes (up to kHeadBytes)
};

constexpr std::size_t kHeadBytes = 1 << 16;

// Checks made before Assimp sees a file, for faults its readers have on
// files a hostile or broken writer can make (a crash, a loop without end,
// memory sized from counts the file cannot fill). Each answers "" or the
// reason the file is refused. Every check runs on every file it applies to:
// by extension or by the file's own signature, since Assimp chooses a reader
// by either.
std::string CheckPlyHeader(const InputFile& file);      // PlyHeaderCheck.cpp
std::string CheckOffHeader(const InputFile& file);      // OffHeaderCheck.cpp
std::string CheckGltf(const InputFile& file);           // GltfDocument.cpp, with its own checks
std::string CheckGlbChunks(const InputFile& file);      // GlbChunkCheck.cpp
std::string CheckFbxContent(const InputFile& file);     // FbxContentCheck.cpp
std::string CheckFbxBinary(const InputFile& file);      // FbxBinaryCheck.cpp
std::string CheckColladaLists(const InputFile& file);   // ColladaListCheck.cpp
std::string CheckObjStatements(const InputFile& file);  // ObjStatementCheck.cpp
std::string CheckBlendFile(const InputFile& file);      // BlendFileCheck.cpp (no fault: a clearer answer)

// The characters at which Assimp's text readers end a line.
constexpr bool IsAssimpLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\f'; }

// Whether Assimp can open a file a scene names: before it asks the checked
// file access, its path clean-up steps past the end of a name that ends in
// "://" (InputChecks.cpp).
bool IsOpenableName(std::string_view name);

// All of them, in turn (InputChecks.cpp).
std::string CheckBeforeReading(const InputFile& file);

// The deepest node tree a file may have: Assimp's readers and the host walk
// trees recursively, and a file of tens of thousands of levels overflows the
// stack. Real scenes stay far below.
constexpr std::size_t kMaxNodeDepth = 1000;

} // namespace scenefiles
