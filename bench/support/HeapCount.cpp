/*
 * Replaces the global operator new and delete to keep a running total of the bytes a program holds
 * and the highest total reached. An allocation stores the requested size ahead of the caller's
 * memory, adds it to the live count and raises the peak; the release reads that size back and
 * subtracts it. Plain and over-aligned blocks are laid out differently, so each must go back
 * through the release of its own kind.
 */
#include "support/HeapCount.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of what the caller gets.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// The header is as wide as the strictest ordinary alignment, so the returned address stays as
// aligned as malloc's own. Only the n bytes asked for are counted, not the header.
void* CountedAllocate(std::size_t n) {
    void* block = std::malloc(n + kHeader);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = n;
    const std::size_t now = liveBytes.fetch_add(n) + n;
    std::size_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another
    // thread's is at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void* CountedAllocateOrNull(std::size_t n) noexcept {
    // A failed malloc throws before anything is counted, so turning the exception into null leaves
    // the totals right.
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

// Over-aligned blocks: the size sits just before what the caller gets, which
// starts one alignment into the block.
void* CountedAllocateAligned(std::size_t n, std::align_val_t a) {
    const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(std::size_t));
    // One alignment in front plus n, rounded up because aligned_alloc takes multiples of the
    // alignment: n = 100 at 64 gives 227 / 64 * 64 = 192, leaving 128 bytes for the caller.
    const std::size_t total = (n + 2 * align - 1) / align * align;
    void* block = std::aligned_alloc(align, total);
    if (block == nullptr) throw std::bad_alloc();
    char* user = static_cast<char*>(block) + align;
    *reinterpret_cast<std::size_t*>(user - sizeof(std::size_t)) = n;
    const std::size_t now = liveBytes.fetch_add(n) + n;
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return user;
}

void* CountedAllocateAlignedOrNull(std::size_t n, std::align_val_t a) noexcept {
    try {
        return CountedAllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}

void CountedFreeAligned(void* p, std::align_val_t a) noexcept {
    if (p == nullptr) return;
    // Must repeat the allocation's own minimum, since the block's start is found by stepping back
    // exactly this far.
    const std::size_t align = std::max(static_cast<std::size_t>(a), sizeof(std::size_t));
    char* user = static_cast<char*>(p);
    liveBytes.fetch_sub(*reinterpret_cast<std::size_t*>(user - sizeof(std::size_t)));
    std::free(user - align);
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
// The size passed in is ignored; the stored one is subtracted.
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void* operator new(std::size_t n, std::align_val_t a) { return CountedAllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocateAlignedOrNull(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocateAlignedOrNull(n, a);
}
void operator delete(void* p, std::align_val_t a) noexcept { CountedFreeAligned(p, a); }
void operator delete[](void* p, std::align_val_t a) noexcept { CountedFreeAligned(p, a); }
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { CountedFreeAligned(p, a); }
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept { CountedFreeAligned(p, a); }
