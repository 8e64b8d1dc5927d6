#pragma once

#include <optional>
#include <string>

namespace sbm_tool {

struct SbmVersion {
    unsigned major, minor;
};

// The version bytes of an SBM file, or nothing when its header cannot be read.
std::optional<SbmVersion> ReadSbmVersion(const std::string& path);

} // namespace sbm_tool
