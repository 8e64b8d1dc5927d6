#pragma once

#include <string>

namespace maxhost_tool {

// "maxhost: <text>" on standard error.
void PrintError(const std::string& text);

// Whether progress is shown: standard error is a terminal and not --quiet.
bool ShowsProgress(bool quiet);

// "maxhost: <text>" on standard error when progress is shown (a status line
// that the next one replaces); ClearStatus clears it.
void ShowStatus(bool quiet, const std::string& text);
void ClearStatus(bool quiet);

} // namespace maxhost_tool
