#include "sdk/FreshMemory.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace QuorvelC_SDK_106::FreshMemory {

namespace {

constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
constexpr int kMostThreads = 8;

// Maps in whole pages of [begin, end) for writing. A kernel without the
// request maps nothing; the range is then faulted in as it is written.
void MapIn(std::uintptr_t begin, std::uintptr_t end) noexcept {
#ifdef MADV_POPULATE_WRITE
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)end;
#endif
}

} // namespace

void AdviseHugePages(void* data, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    // Refused advice (no huge pages here) leaves the range as it was.
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

int Processors() noexcept {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void Populate(void* data, std::size_t bytes, int threads) noexcept {
    const long pageSize = sysconf(_SC_PAGESIZE);
    const auto page = static_cast<std::uintptr_t>(pageSize > 0 ? pageSize : 4096);
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Only pages wholly inside the range, so that the request never reaches
    // past the block the range lies in.
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + bytes) & ~(page - 1);
    if (last <= first) return;
    const std::uintptr_t span = last - first;
    std::uintptr_t slices = span / kSliceBytes;
    if (slices > static_cast<std::uintptr_t>(threads)) slices = static_cast<std::uintptr_t>(threads);
    if (slices > kMostThreads) slices = kMostThreads;
    if (slices <= 1) {
        MapIn(first, last);
        return;
    }
    // Slices end on huge-page bounds, so no two threads fault the same block.
    auto bound = [&](std::uintptr_t k) {
        if (k == slices) return last;
        const std::uintptr_t at = (first + span / slices * k) & ~(kHuge - 1);
        return at < first ? first : at;
    };
    // Helpers take slices 1 .. started, the caller slice 0 and any a helper
    // could not be started for.
    std::vector<std::thread> helpers;
    std::uintptr_t started = 0;
    try {
        helpers.reserve(static_cast<std::size_t>(slices - 1));
        for (std::uintptr_t k = 1; k < slices; ++k, ++started)
            helpers.emplace_back(MapIn, bound(k), bound(k + 1));
    } catch (...) {
    }
    MapIn(bound(0), bound(1));
    for (std::uintptr_t k = started + 1; k < slices; ++k)
        MapIn(bound(k), bound(k + 1));
    for (std::thread& t : helpers)
        t.join();
}

} // namespace QuorvelC_SDK_106::FreshMemory
