/*
 * Asks the kernel to make a block's whole pages writable ahead of use, and does nothing where
 * MADV_POPULATE_WRITE is not defined.
 */
#include "Prefault.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace Quorvel_3dsmax_sbm_exporter {

void PrefaultForWriting(void* block, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (block == nullptr || pageSize <= 0) return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    // With 4096-byte pages, start 5000 and 10000 bytes give 8192 to 12288; a block without a whole
    // page makes no call.
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + bytes) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace Quorvel_3dsmax_sbm_exporter
