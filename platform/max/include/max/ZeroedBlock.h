#pragma once

#include <cstddef>

// A block of bytes that reads as zero wherever nothing was written: every
// byte past the used size, up to the block's capacity, is zero. Large blocks
// are anonymous pages mapped from the system, which arrive zeroed and are
// only touched (faulted in) by whoever writes them first, so sizing a large
// block costs no time per byte and leaves the first touch to the threads
// that fill it. Small blocks come zeroed from the C heap.
//
// Every call either succeeds or leaves the block as it was; shrinking never
// fails. Not for concurrent sizing; bytes may be written from any thread.
class ZeroedBlock {
public:
    ZeroedBlock() = default;
    ZeroedBlock(const ZeroedBlock& other);  // throws std::bad_alloc
    ZeroedBlock(ZeroedBlock&& other) noexcept { Swap(other); }
    ZeroedBlock& operator=(ZeroedBlock other) noexcept { Swap(other); return *this; }
    ~ZeroedBlock() { Free(); }

    // `bytes` zero bytes, replacing the contents.
    bool Reset(std::size_t bytes);
    // `bytes` bytes, the first ones kept and new ones zero.
    bool Resize(std::size_t bytes);

    std::size_t Size() const { return size_; }
    void* Data() const { return data_; }
    void Swap(ZeroedBlock& other) noexcept;

private:
    void Free() noexcept;

    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;  // bytes owned; pages when mapped
    bool mapped_ = false;
};
