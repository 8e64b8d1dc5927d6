// Fresh memory for large arrays: the kernel hands out pages on first touch,
// and small pages make that touch several times slower than the work that
// follows. Ranges of 2 MiB and more are asked for with huge pages instead;
// where the system has none, nothing changes.
//
// On a virtual machine whose host takes back the memory the guest frees, a
// page first touched after such a return costs the host a fault as well, and
// a single thread then maps fresh memory at about 1 GB/s, less than a third of
// what it does otherwise. Those faults are served side by side, so large
// ranges are mapped in by several threads at once before they are written.
#pragma once

#include <cstddef>
#include <vector>

namespace QuorvelC_SDK_106::FreshMemory {

// Asks for huge pages on the whole 2 MiB blocks inside [data, data + bytes).
// Call it before the range is first written; the advice never fails.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// The processors this process may run on (at least 1).
int Processors() noexcept;

// Maps in the pages of [data, data + bytes) for writing, without changing
// their contents: slices of at least kSliceBytes each on up to `threads`
// threads, the caller's among them. A hint only: where the system cannot,
// or a thread cannot be started, the pages come in when first written.
inline constexpr std::size_t kSliceBytes = std::size_t{8} << 20;
void Populate(void* data, std::size_t bytes, int threads) noexcept;

// Gives v room for at least n elements (in a new block when it has less),
// with the room past its current elements advised for huge pages. Growing
// from a non-empty v at least doubles its room, as resize would. May throw
// what reserve throws; v is then unchanged.
template <class T> void Reserve(std::vector<T>& v, std::size_t n) {
    if (n > v.capacity()) v.reserve(v.empty() || n > 2 * v.size() ? n : 2 * v.size());
    AdviseHugePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

// Reserve, then the pages of elements [v.size(), n) mapped in on up to
// `threads` threads, ready for a resize to n to fill, when they make at least
// two slices: a range one thread would map in is left to whoever writes it
// first, which is quicker (measured on memory the process has just given
// back, as a repeated operation finds it).
inline constexpr std::size_t kMapInBytes = 2 * kSliceBytes;
template <class T> void ReserveMapped(std::vector<T>& v, std::size_t n, int threads) {
    Reserve(v, n);
    if (n > v.size() && (n - v.size()) * sizeof(T) >= kMapInBytes)
        Populate(v.data() + v.size(), (n - v.size()) * sizeof(T), threads);
}

} // namespace QuorvelC_SDK_106::FreshMemory
