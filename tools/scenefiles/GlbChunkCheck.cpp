// GLB: Assimp's reader allocates each chunk at the length the chunk's header
// declares before it reads the chunk, so twenty bytes can ask for 4 GiB.
// (Version 1 has one scene part of a declared length and then the binary
// body, version 2 a sequence of chunks.)
#include <cstdint>
#include <fstream>
#include <string>

#include "InputChecks.h"

namespace scenefiles {

namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67u;
constexpr std::uintmax_t kFileHeader = 12, kChunkHeader = 8;

std::uint32_t Word(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace

std::string CheckGlbChunks(const InputFile& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.head.data());
    if (file.head.size() < 4 || Word(bytes) != kGlbMagic) return "";
    if (file.size < kFileHeader) return "the GLB file ends inside its header";
    if (file.head.size() >= 20 && Word(bytes + 4) == 1) {
        const std::uintmax_t scene = Word(bytes + 12);
        if (scene > file.size - 20)
            return "the GLB scene part declares " + std::to_string(scene) + " bytes, more than the " +
                   std::to_string(file.size - 20) + " left in the file";
        return "";
    }
    // Each chunk's header is read where the previous chunk ends; every chunk
    // holds at least its header, so there are at most size / 8 of them.
    std::ifstream in(file.path, std::ios::binary);
    unsigned index = 0;
    for (std::uintmax_t at = kFileHeader; at < file.size; ++index) {
        if (file.size - at < kChunkHeader)
            return "the GLB file ends inside the header of chunk " + std::to_string(index);
        unsigned char header[kChunkHeader];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(header), kChunkHeader)) return "";
        const std::uintmax_t length = Word(header);
        at += kChunkHeader;
        if (length > file.size - at)
            return "GLB chunk " + std::to_string(index) + " declares " + std::to_string(length) +
                   " bytes, more than the " + std::to_string(file.size - at) + " left in the file";
        at += length;
    }
    return "";
}

} // namespace scenefiles
