#pragma once

#include <string>
#include <string_view>

namespace scenefiles {

// Writes bytes as the whole of a new or truncated file. Returns the system's
// reason a write, flush or close failed, "" on success.
std::string WriteFileBytes(const std::string& path, std::string_view bytes);

} // namespace scenefiles
