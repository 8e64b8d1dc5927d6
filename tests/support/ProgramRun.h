#pragma once

// Runs a built command-line program (the sbm tool, maxhost) as a child
// process, as a user or a script would, and keeps what it printed.

#include <string>
#include <vector>

#include <sys/resource.h>

namespace tooltest {

struct ToolSetup {
    std::string folder = ".";        // working folder
    std::string input = "/dev/null"; // standard input
    // Standard output: captured when empty, otherwise this file (say
    // /dev/full); closeOutput starts the tool without one.
    std::string output;
    bool closeOutput = false;
    // Standard error on a pseudo-terminal, so that progress is shown.
    bool terminal = false;
    // A signal already waiting, blocked, when the tool starts.
    int pendingSignal = 0;
    // A signal sent when the tool first writes text holding marker to
    // standard error: while it is blocked in that write, so that the moment
    // is the same on every run, however loaded the machine.
    int signalAtMarker = 0;
    std::string marker;
    // RLIMIT_FSIZE of the tool.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // NAME=VALUE settings added to the tool's environment.
    std::vector<std::string> environment;
};

struct ToolRun {
    int status = -1; // exit status; -1 when the tool did not exit
    int signal = 0;  // the signal that ended it, 0 when it exited
    bool markerSeen = false;
    std::string out, err;
};

// Runs `program` with `arguments`.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, const ToolSetup& setup = {});

} // namespace tooltest
