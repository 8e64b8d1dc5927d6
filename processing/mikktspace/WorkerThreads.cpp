#include "WorkerThreads.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace QuorvelC_SDK_106 {
namespace mikktspace {

namespace {
constexpr long kMaxThreads = 256;
}

int ThreadSetting() {
    if (const char* text = std::getenv("OMP_NUM_THREADS"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(text, &end, 10);
        // "4" or a list such as "4,2" (one count per nesting level).
        if (errno == 0 && end != text && (*end == '\0' || *end == ',') && n > 0)
            return static_cast<int>(n < kMaxThreads ? n : kMaxThreads);
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    if (hardware == 0) return 1;
    return static_cast<int>(hardware < kMaxThreads ? hardware : kMaxThreads);
}

void RunParts(int parts, const std::function<void(int part)>& job) {
    if (parts <= 1) {
        job(0);
        return;
    }
    std::vector<std::exception_ptr> failure(static_cast<std::size_t>(parts));
    auto run = [&](int part) noexcept {
        try {
            job(part);
        } catch (...) {
            failure[static_cast<std::size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<int> unstarted;
    try {
        threads.reserve(static_cast<std::size_t>(parts) - 1);
    } catch (...) {
    }
    for (int part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(run, part);
        } catch (...) {
            try {
                unstarted.push_back(part);
            } catch (...) {
                run(part); // no room to note it: run it now
            }
        }
    }
    run(0);
    for (const int part : unstarted)
        run(part);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& e : failure)
        if (e) std::rethrow_exception(e);
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
