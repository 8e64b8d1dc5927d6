// Fresh memory for large arrays: the kernel hands out pages on first touch,
// and small pages make that touch several times slower than the work that
// follows. Ranges of 2 MiB and more are asked for with huge pages instead;
// where the system has none, nothing changes.
#pragma once

#include <cstddef>
#include <vector>

namespace QuorvelC_SDK_106::FreshMemory {

// Asks for huge pages on the whole 2 MiB blocks inside [data, data + bytes).
// Call it before the range is first written; the advice never fails.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// Gives v room for at least n elements (in a new block when it has less),
// with the room past its current elements advised for huge pages. Growing
// from a non-empty v at least doubles its room, as resize would. May throw
// what reserve throws; v is then unchanged.
template <class T> void Reserve(std::vector<T>& v, std::size_t n) {
    if (n > v.capacity()) v.reserve(v.empty() || n > 2 * v.size() ? n : 2 * v.size());
    AdviseHugePages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

} // namespace QuorvelC_SDK_106::FreshMemory
