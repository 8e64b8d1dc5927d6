/*
 * Manages a block of bytes that reads zero wherever nothing was written, from the C heap when
 * small and from mapped pages when large. The rule behind it is that the bytes between size_ and
 * capacity_ are zero, so Resize can grow within the capacity without clearing. Reset and the heap
 * path of Resize build the new block aside and swap it in, so a failed allocation leaves the old
 * contents in place.
 */
#include "max/ZeroedBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// From this size on a block is mapped pages rather than C heap.
constexpr std::size_t kMappedFrom = std::size_t(256) << 10;

std::size_t PageSize() {
    static const std::size_t page = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        return size > 0 ? std::size_t(size) : std::size_t(4096);
    }();
    return page;
}

// `bytes` rounded up to whole pages; 0 when that does not fit.
std::size_t Pages(std::size_t bytes) {
    const std::size_t page = PageSize();
    // With pages of 4096 bytes, 300000 becomes 74 pages, 303104 bytes. The test comes first
    // because the addition could wrap.
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) / page * page;
}

} // namespace

ZeroedBlock::ZeroedBlock(const ZeroedBlock& other) {
    if (other.size_ == 0) return;
    if (!Reset(other.size_)) throw std::bad_alloc();
    std::memcpy(data_, other.data_, size_);
}

void ZeroedBlock::Swap(ZeroedBlock& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(mapped_, other.mapped_);
}

void ZeroedBlock::Free() noexcept {
    if (mapped_)
        ::munmap(data_, capacity_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
    mapped_ = false;
}

bool ZeroedBlock::Reset(std::size_t bytes) {
    ZeroedBlock fresh;
    if (bytes >= kMappedFrom) {
        const std::size_t pages = Pages(bytes);
        if (pages == 0) return false;
        void* p = ::mmap(nullptr, pages, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        ::madvise(p, pages, MADV_HUGEPAGE);
        fresh.data_ = static_cast<unsigned char*>(p);
        fresh.capacity_ = pages;
        fresh.mapped_ = true;
    } else if (bytes > 0) {
        fresh.data_ = static_cast<unsigned char*>(std::calloc(1, bytes));
        if (fresh.data_ == nullptr) return false;
        fresh.capacity_ = bytes;
    }
    fresh.size_ = bytes;
    Swap(fresh);
    return true;
}

bool ZeroedBlock::Resize(std::size_t bytes) {
    if (bytes == 0) {
        Free();
        return true;
    }
    if (bytes <= size_) {
        // Give whole pages back where possible; zero what stays of the tail,
        // so that growing again reads zero.
        if (mapped_) {
            // A mapped block stays mapped however small it gets. If mremap fails, the capacity
            // stands and the whole tail is cleared below.
            const std::size_t pages = Pages(bytes);
            if (pages < capacity_ && ::mremap(data_, capacity_, pages, 0) != MAP_FAILED) capacity_ = pages;
        }
        // Pages given back can no longer be touched, so clearing stops at the new capacity: from
        // 1000000 to 300000 bytes, with pages of 4096, only 300000 to 303104 is cleared.
        const std::size_t end = size_ < capacity_ ? size_ : capacity_;
        std::memset(data_ + bytes, 0, end - bytes);
        size_ = bytes;
        return true;
    }
    // The bytes gained here are zero already, by the clearing done at each shrink.
    if (bytes <= capacity_) {
        size_ = bytes;
        return true;
    }
    if (mapped_) {
        // The kernel moves the pages; the new ones arrive zeroed.
        const std::size_t pages = Pages(bytes);
        if (pages == 0) return false;
        void* p = ::mremap(data_, capacity_, pages, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) return false;
        data_ = static_cast<unsigned char*>(p);
        capacity_ = pages;
        size_ = bytes;
        return true;
    }
    // realloc would leave the added bytes undefined; Reset brings zeroed memory, mapped if the new
    // size calls for it.
    ZeroedBlock grown;
    if (!grown.Reset(bytes)) return false;
    if (size_ > 0) std::memcpy(grown.data_, data_, size_);
    Swap(grown);
    return true;
}
