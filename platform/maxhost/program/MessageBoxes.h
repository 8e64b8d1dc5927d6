#pragma once

#include <vector>

#include "WinApiTesting.h"

namespace maxhost_tool {

// Prints the message boxes a plug-in showed, each line of a box as
// "maxhost: <caption>: <line>" on standard error (in its terminal form: box
// texts name files and meshes). Answers whether one of them was an error box.
bool PrintMessageBoxes(const std::vector<winapi::ShownMessageBox>& boxes);

} // namespace maxhost_tool
