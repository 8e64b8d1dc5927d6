// Threads for the tangent generator's independent work. Only the standard
// library: one std::thread per part, started and joined by each phase.
#pragma once

#include <functional>

namespace QuorvelC_SDK_106 {
namespace mikktspace {

// The threads the generator may use: the first number in the environment
// variable OMP_NUM_THREADS when it is a positive integer, otherwise the
// hardware's thread count (at least 1).
int ThreadSetting();

// Work is cut into parts of at least this many items, so that small meshes
// stay on one thread.
constexpr int kMinPartItems = 1024;

// Parts for work on `items` items with up to `threads` threads: one per
// thread, each of at least kMinPartItems items, and at least one.
inline int PartsFor(long long items, int threads) {
    const long long most = items / kMinPartItems;
    return static_cast<int>(most < 1 ? 1 : (most < threads ? most : threads));
}

// Part `part` of `parts` equal parts of [0, n): its first item.
inline int PartBegin(int n, int parts, int part) { return static_cast<int>(static_cast<long long>(n) * part / parts); }

// Runs job(part) for every part in 0 .. parts-1, each part on a thread of its
// own (part 0 on the caller's), and returns when all have ended. A part whose
// thread cannot be started runs on the caller's thread instead. When parts
// throw, the exception of the lowest such part is rethrown here once every
// part has ended.
void RunParts(int parts, const std::function<void(int part)>& job);

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
