#pragma once

namespace toolsupport {

// Called as the program ends, with the status the command left: flushes standard
// output and, when not everything printed arrived (a full disk, a closed
// descriptor), says so on standard error and turns success into failure.
int FinishStandardOutput(int status) noexcept;

} // namespace toolsupport
