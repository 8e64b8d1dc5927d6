/*
 * Chooses a thread count and spreads numbered parts of work over threads. The caller and its
 * helpers draw part numbers from one shared counter until it passes the end, and an exception is
 * held in its part's own slot until the helpers are joined.
 */
#include "WorkerThreads.h"

#include <atomic>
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
        // strtol reports overflow through errno but does not clear it, so an older error would
        // otherwise reject a good number.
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

void RunParts(int parts, int threads, const std::function<void(int part)>& job) {
    if (parts <= 1) {
        job(0);
        return;
    }
    std::vector<std::exception_ptr> failure(static_cast<std::size_t>(parts));
    std::atomic<int> next{0};
    auto work = [&]() noexcept {
        for (int part = next.fetch_add(1, std::memory_order_relaxed); part < parts;
             part = next.fetch_add(1, std::memory_order_relaxed)) {
            try {
                job(part);
            } catch (...) {
                failure[static_cast<std::size_t>(part)] = std::current_exception();
            }
        }
    };
    // 10 parts with 8 threads allowed need 3 threads, so 2 helpers join the caller. A thread limit
    // of 0 gives -1 here, which the reserve and the loop below treat as none.
    const int helpers = ThreadsFor(parts, threads) - 1;
    std::vector<std::thread> started;
    try {
        started.reserve(static_cast<std::size_t>(helpers > 0 ? helpers : 0));
        for (int k = 0; k < helpers; ++k)
            started.emplace_back(work);
    } catch (...) {
        // The threads that did start and the caller take every part.
    }
    work();
    for (std::thread& t : started)
        t.join();
    for (const std::exception_ptr& e : failure)
        if (e) std::rethrow_exception(e);
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
