#pragma once

namespace toolsupport {

// Flushes standard output now (before a long step, say) and keeps the cause
// of a failure for FinishStandardOutput, which would not see it again.
// Answers whether everything printed so far arrived.
bool FlushStandardOutput() noexcept;

// Called as the program ends, with the status the command left: flushes
// standard output and, when not everything printed arrived (a full disk, a
// closed descriptor), says so on standard error and turns success into
// failure.
int FinishStandardOutput(int status) noexcept;

} // namespace toolsupport
