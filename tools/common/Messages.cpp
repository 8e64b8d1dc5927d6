/*
 * Writes errors and warnings to standard error behind a program name shared by the whole process.
 */
#include "common/Messages.h"

#include <atomic>
#include <cstdio>

#include "common/TerminalText.h"

namespace toolsupport {

namespace {

// Messages printed before SetProgramName begin with this default.
std::atomic<const char*> programName{"program"};

} // namespace

void SetProgramName(const char* name) noexcept {
    // Null is ignored, so "%s" always has a string to print.
    if (name != nullptr) programName.store(name);
}

const char* ProgramName() noexcept { return programName.load(); }

void PrintError(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(), TerminalText(text).c_str());
}

void PrintWarning(const std::string& text) {
    std::fprintf(stderr, "%s: warning: %s\n", ProgramName(), TerminalText(text).c_str());
}

} // namespace toolsupport
