#pragma once

#include <cstddef>
#include <new>

// Allocation through the host's heap. Classes derived from host classes (and
// plug-in objects the host deletes) allocate with these operators, so that
// memory taken in one module is given back by the same allocator in any
// other. The throwing forms raise std::bad_alloc; the nothrow forms answer
// null.
class MaxHeapOperators {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t size);
    static void* operator new[](std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p) noexcept;
    static void operator delete[](void* p, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}
};
