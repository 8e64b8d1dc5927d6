/*
 * Keeps one rewritable line on standard error, and does nothing when progress is not shown.
 */
#include "common/StatusLine.h"

#include <cstdio>

#include <unistd.h>

#include "common/Messages.h"
#include "common/TerminalText.h"

namespace toolsupport {

bool ShowsProgress(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

void ShowStatus(bool quiet, const std::string& text) {
    if (!ShowsProgress(quiet)) return;
    // Returns to the line's start and erases it, so a shorter text leaves no remains.
    std::fprintf(stderr, "\r\033[K%s: %s", ProgramName(), TerminalText(text).c_str());
    std::fflush(stderr);
}

void ClearStatus(bool quiet) {
    if (!ShowsProgress(quiet)) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

} // namespace toolsupport
