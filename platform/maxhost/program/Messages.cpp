/*
 * Writes messages to standard error, with progress kept on one line that is overwritten in place.
 */
#include "Messages.h"

#include <cstdio>

#include <unistd.h>

namespace maxhost_tool {

void PrintError(const std::string& text) { std::fprintf(stderr, "maxhost: %s\n", text.c_str()); }

bool ShowsProgress(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }

void ShowStatus(bool quiet, const std::string& text) {
    if (!ShowsProgress(quiet)) return;
    // Erasing to the end of the line keeps a shorter status from leaving the tail of a longer one.
    std::fprintf(stderr, "\r\033[Kmaxhost: %s", text.c_str());
    std::fflush(stderr);
}

void ClearStatus(bool quiet) {
    if (!ShowsProgress(quiet)) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

} // namespace maxhost_tool
