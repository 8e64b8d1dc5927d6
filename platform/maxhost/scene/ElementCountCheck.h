#pragma once

#include <string>

namespace maxscene {

// The scene reader sizes its arrays from the element counts a PLY header
// declares, before reading any element: a short file can make it ask for
// gigabytes. Every element takes at least one byte in both encodings, so a
// header whose counts add up to more than the file's size is refused here.
// Answers "" for a file that is not PLY or whose counts fit, else the error.
std::string CheckPlyElementCounts(const std::string& path);

} // namespace maxscene
