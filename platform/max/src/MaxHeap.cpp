/*
 * Routes class-level new and delete to malloc and free, so that the single, array and nothrow
 * forms all use the same heap.
 */
#include "max/MaxHeap.h"

#include <cstdlib>

namespace {

void* Take(std::size_t size) noexcept {
    // malloc(0) may return null, which the throwing form would take for exhaustion, so zero bytes
    // are asked for as one.
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* MaxHeapOperators::operator new(std::size_t size) {
    void* p = Take(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* MaxHeapOperators::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Take(size);
}

void* MaxHeapOperators::operator new[](std::size_t size) {
    return MaxHeapOperators::operator new(size);
}

void* MaxHeapOperators::operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Take(size);
}

void MaxHeapOperators::operator delete(void* p) noexcept { std::free(p); }
// The language calls this form when a constructor throws in a nothrow new expression.
void MaxHeapOperators::operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void MaxHeapOperators::operator delete[](void* p) noexcept { std::free(p); }
void MaxHeapOperators::operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
