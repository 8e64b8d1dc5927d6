/*
 * Reads a file's first six bytes and takes the fifth and sixth as its version.
 */
#include "common/SbmHeader.h"

#include <cstdio>
#include <memory>

namespace sbm_tool {

std::optional<SbmVersion> ReadSbmVersion(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    unsigned char header[6];
    // A file shorter than six bytes gives nothing.
    if (!file || std::fread(header, 1, sizeof header, file.get()) != sizeof header) return std::nullopt;
    return SbmVersion{header[4], header[5]};
}

} // namespace sbm_tool
