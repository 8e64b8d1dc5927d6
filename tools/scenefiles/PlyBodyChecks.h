#pragma once

// Checks of a PLY body along the walk Assimp's reader makes of it
// (PlyReaderModel.h). Each answers "" or the reason the file is refused.
#include <string>

#include "PlyReaderModel.h"

namespace scenefiles::ply {

// Text: from the first line of the body, which `line` holds.
std::string CheckTextBody(LineStream& stream, LineVector& line, const Header& header); // PlyTextBodyCheck.cpp

// Binary: from where the stream stands after the header.
std::string CheckBinaryBody(const std::string& path, const LineStream& stream, const Header& header); // PlyBinaryBodyCheck.cpp

} // namespace scenefiles::ply
