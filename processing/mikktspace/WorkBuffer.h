// Working array of the tangent generator.
#pragma once

#include <cstddef>
#include <memory>

#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// Working array whose elements start uninitialised: every stage writes its
// arrays fully before reading them, and large arrays are not zero-filled.
// Large ones take huge pages where the system has them.
template <class T> class Buffer {
public:
    void Allocate(std::size_t n) {
        data_.reset(new T[n]);
        size_ = n;
        FreshMemory::AdviseHugePages(data_.get(), n * sizeof(T));
    }
    void Free() {
        data_.reset();
        size_ = 0;
    }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
