#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ZeroedBlock.h"

// An array whose new elements are zero without being written at sizing time
// (see ZeroedBlock): for element types whose default value is all zero bytes
// and that may be copied as bytes, such as the mesh's points and faces.
// Sizing calls answer false for a count too large or no memory, and then
// change nothing.
template <typename T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t));

public:
    bool Reset(std::size_t count) { return count <= kMax && block_.Reset(count * sizeof(T)); }
    bool Resize(std::size_t count) { return count <= kMax && block_.Resize(count * sizeof(T)); }

    std::size_t size() const { return block_.Size() / sizeof(T); }
    bool empty() const { return block_.Size() == 0; }
    T* data() { return static_cast<T*>(block_.Data()); }
    const T* data() const { return static_cast<const T*>(block_.Data()); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    void swap(ZeroedArray& other) noexcept { block_.Swap(other.block_); }

private:
    static constexpr std::size_t kMax = SIZE_MAX / sizeof(T);
    ZeroedBlock block_;
};
