#pragma once

#include <string>

#include "max/MaxTypes.h"

namespace maxhost_tool {

// Host text as UTF-8 for printing: "" for null, "?" for text that is not
// valid Unicode.
std::string Utf8(const MCHAR* text);

} // namespace maxhost_tool
