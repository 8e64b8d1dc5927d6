#pragma once

#include <string>

namespace sbm_tool {

// Exit statuses of every command.
enum ExitStatus : int { kSuccess = 0, kFailure = 1, kBadUsage = 2 };

// "sbm: <text>" on standard error.
void PrintError(const std::string& text);

// "sbm: warning: <text>" on standard error.
void PrintWarning(const std::string& text);

} // namespace sbm_tool
