#pragma once

// The end of every program's command line: the exit status its parsing and
// its command give.

#include <CLI/CLI.hpp>

#include "common/Messages.h"

namespace toolsupport {

// Parses the command line into `app` (whose commands were added to it and
// whose callbacks set `status`) and answers the exit status: the command's,
// success for --help and --version, kBadUsage when the usage is wrong (the
// parser has printed why).
inline int RunCommandLine(CLI::App& app, int argc, char** argv, const int& status) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kSuccess : kBadUsage;
    }
    return status;
}

} // namespace toolsupport
