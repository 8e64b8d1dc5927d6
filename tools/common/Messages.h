#pragma once

#include <string>

namespace sbm_tool {

// Exit statuses of every command.
enum ExitStatus : int { kSuccess = 0, kFailure = 1, kBadUsage = 2 };

// "sbm: <text>" on standard error, the text in its terminal form (TerminalText).
void PrintError(const std::string& text);

// "sbm: warning: <text>" on standard error, likewise.
void PrintWarning(const std::string& text);

} // namespace sbm_tool
