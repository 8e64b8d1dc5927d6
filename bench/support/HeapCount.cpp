#include "support/HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of what the caller gets.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedAllocate(std::size_t n) {
    void* block = std::malloc(n + kHeader);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = n;
    const std::size_t now = liveBytes.fetch_add(n) + n;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void* CountedAllocateOrNull(std::size_t n) noexcept {
    try {
        return CountedAllocate(n);
    } catch (...) {
        return nullptr;
    }
}

void CountedFree(void* p) noexcept {
    if (p == nullptr) return;
    void* block = static_cast<char*>(p) - kHeader;
    liveBytes.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

} // namespace

namespace HeapCount {

std::size_t Live() noexcept { return liveBytes.load(); }
std::size_t Peak() noexcept { return peakBytes.load(); }
void ResetPeak() noexcept { peakBytes.store(liveBytes.load()); }

} // namespace HeapCount

void* operator new(std::size_t n) { return CountedAllocate(n); }
void* operator new[](std::size_t n) { return CountedAllocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocateOrNull(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAllocateOrNull(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
