#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <mutex>

namespace scenefiles {

// Some of Assimp's readers size their arrays from counts in the file before
// checking them against it. While a file is read, the process's data may
// grow by at most 1 GiB plus 128 times the file's size beyond what it holds
// already, so such a file fails at once with bad_alloc; the old limit comes
// back afterwards. (Not under AddressSanitizer, whose allocator reserves far
// more than it uses.) The limit is the process's: caps of several threads
// (the Python module converts on any thread) take turns, so that each one
// restores the limit it found.
class HeapCap {
public:
    explicit HeapCap(std::uintmax_t fileSize) noexcept;
    ~HeapCap();
    HeapCap(const HeapCap&) = delete;
    HeapCap& operator=(const HeapCap&) = delete;

private:
    std::unique_lock<std::mutex> turn;
    rlimit old{};
    bool active = false;
};

} // namespace scenefiles
