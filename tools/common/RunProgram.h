#pragma once

namespace toolsupport {

// The whole life of a command-line program: sets the program's name for
// messages, settles the process (PrepareProcess), runs `body`, turns an
// exception that leaves it into a message and status 1, and finishes
// standard output (FinishStandardOutput). Answers the exit status.
int RunProgram(const char* name, int argc, char** argv, int (*body)(int argc, char** argv)) noexcept;

} // namespace toolsupport
