#pragma once

#include <string>

namespace toolsupport {

// Exit statuses of every command of every program.
enum ExitStatus : int { kSuccess = 0, kFailure = 1, kBadUsage = 2 };

// The name that begins every message ("sbm", "maxhost"), set once as the
// program starts (RunProgram does it). A string literal: it is kept, not copied.
void SetProgramName(const char* name) noexcept;
const char* ProgramName() noexcept;

// "<program>: <text>" on standard error, the text in its terminal form
// (TerminalText), so that a name from a file cannot reach the terminal raw.
void PrintError(const std::string& text);

// "<program>: warning: <text>" on standard error, likewise.
void PrintWarning(const std::string& text);

} // namespace toolsupport
