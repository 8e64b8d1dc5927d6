#include "common/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "common/Messages.h"

namespace toolsupport {

namespace {

int firstFailure = 0; // errno of the first flush that failed

} // namespace

bool FlushStandardOutput() noexcept {
    try {
        errno = 0;
        std::cout.flush();
        const bool flushed = std::fflush(stdout) == 0;
        const int reason = errno; // the stream's own flush may have been the one that failed
        const bool arrived = flushed && !std::ferror(stdout) && std::cout.good();
        if (!arrived && firstFailure == 0) firstFailure = reason;
        return arrived;
    } catch (...) {
        return false;
    }
}

int FinishStandardOutput(int status) noexcept {
    try {
        if (FlushStandardOutput()) return status;
        std::string message = "cannot write to standard output";
        if (firstFailure != 0) message += std::string(": ") + std::strerror(firstFailure);
        PrintError(message);
    } catch (...) {
    }
    return status == kSuccess ? kFailure : status;
}

} // namespace toolsupport
