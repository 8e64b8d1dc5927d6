#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace scenetest {

// What a program run under bounds did.
struct RunResult {
    int status = -1;          // exit status, or -1 when a signal ended it
    int signal = 0;           // the signal that ended it
    bool timedOut = false;    // killed at the time limit
    double seconds = 0;
    long peakMegabytes = 0;   // the largest resident size
    std::string err;          // standard error
};

// Runs `command` through the shell in `folder`, standard output discarded,
// killed after `limit`; fileSizeLimit (bytes, 0: none) as RLIMIT_FSIZE.
inline RunResult RunBounded(const std::string& folder, const std::string& command, std::chrono::seconds limit,
                            rlim_t fileSizeLimit = 0) {
    RunResult result;
    const std::string errPath = folder + "/.stderr";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        if (fileSizeLimit != 0) {
            const rlimit size{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        const std::string line = "cd '" + folder + "' && exec " + command + " </dev/null >/dev/null 2>'" + errPath + "'";
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (std::chrono::steady_clock::now() - start > limit) {
            result.timedOut = true;
            ::kill(-child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakMegabytes = usage.ru_maxrss / 1024;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    std::ifstream in(errPath, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    ::unlink(errPath.c_str());
    return result;
}

} // namespace scenetest
