#include "HeapCap.h"

#include <cstdio>
#include <cstring>

namespace scenefiles {

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// The process's data (what the limit counts) in bytes, or 0 when unknown.
std::uintmax_t DataNow() noexcept {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmData: %llu kB", &kib) == 1) break;
    std::fclose(status);
    return std::uintmax_t(kib) * 1024;
}

// Reads on several threads take turns: the cap is the process's.
std::mutex& CapTurns() noexcept {
    static std::mutex turns;
    return turns;
}

} // namespace
#endif

HeapCap::HeapCap(std::uintmax_t fileSize) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
    turn = std::unique_lock<std::mutex>(CapTurns());
    if (getrlimit(RLIMIT_DATA, &old) != 0) return;
    const std::uintmax_t growth = (std::uintmax_t(1) << 30) + (fileSize > (UINTMAX_MAX >> 8) ? UINTMAX_MAX >> 1 : 128 * fileSize);
    const std::uintmax_t cap = DataNow() + growth;
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur <= cap) return;
    rlimit capped = old;
    capped.rlim_cur = static_cast<rlim_t>(cap);
    active = setrlimit(RLIMIT_DATA, &capped) == 0;
#else
    (void)fileSize;
#endif
}

HeapCap::~HeapCap() {
    if (active) setrlimit(RLIMIT_DATA, &old);
}

} // namespace scenefiles
