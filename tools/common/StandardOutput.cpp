#include "common/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "common/Messages.h"

namespace toolsupport {

int FinishStandardOutput(int status) noexcept {
    try {
        errno = 0;
        std::cout.flush();
        const bool flushed = std::fflush(stdout) == 0;
        const int reason = errno;
        if (flushed && !std::ferror(stdout) && std::cout.good()) return status;
        std::string message = "cannot write to standard output";
        if (reason != 0) message += std::string(": ") + std::strerror(reason);
        PrintError(message);
    } catch (...) {
    }
    return status == kSuccess ? kFailure : status;
}

} // namespace toolsupport
