#pragma once

#include <string>

namespace toolsupport {

// Whether progress is shown: standard error is a terminal and the user did
// not ask for quiet.
bool ShowsProgress(bool quiet);

// "<program>: <text>" as the status line of standard error when progress is
// shown (the next status or progress line replaces it), the text in its
// terminal form; ClearStatus clears the line.
void ShowStatus(bool quiet, const std::string& text);
void ClearStatus(bool quiet);

} // namespace toolsupport
