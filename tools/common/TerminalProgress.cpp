/*
 * Draws progress reports over one another on a single terminal line.
 */
#include "common/TerminalProgress.h"

#include <cstdio>
#include <string>

#include "common/StatusLine.h"
#include "common/TerminalText.h"
#include "quorvel/sdk/Utils.h"

namespace toolsupport {

// Decided once, so Get and Notify agree for the object's whole life.
TerminalProgress::TerminalProgress(bool quiet) : enabled(ShowsProgress(quiet)) {}

bool TerminalProgress::Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) {
    if (!enabled) return true;
    // A report that cannot be converted is dropped; the operation goes on.
    try {
        // Reports name meshes and files, so they are shown escaped.
        const std::string line = TerminalText(QuorvelC_SDK_106::Utils::toUTF8(text != nullptr ? text : L""));
        // An empty report clears the line.
        if (line.empty()) std::fputs("\r\033[K", stderr);
        else std::fprintf(stderr, "\r\033[K%s %u%%", line.c_str(), unsigned(percent));
        std::fflush(stderr);
    } catch (...) {
    }
    return true;
}

} // namespace toolsupport
