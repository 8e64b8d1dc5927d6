#pragma once

#include <string>

namespace sbm_tool {

// The shortest text that reads back as the same float, whatever the locale.
std::string NumberText(float value);

// The double nearest to that text, so that JSON shows 0.1f as 0.1.
double JsonNumber(float value);

} // namespace sbm_tool
