#pragma once

#include <string>
#include <string_view>

namespace scenefiles {

// The text with every byte that does not belong to a well-formed UTF-8
// sequence replaced by U+FFFD: names read from files go into formats that
// must be UTF-8 (glTF's JSON, COLLADA's XML).
std::string ValidUtf8(std::string_view text);

} // namespace scenefiles
