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

// Work is cut into parts of at least this many items, and a thread is
// started only for kPartsPerThread parts: starting one costs about as much
// as a few thousand items of work, so small meshes stay on one thread and
// every thread that starts has enough to do to pay for itself.
constexpr int kMinPartItems = 4096;

// Parts a thread takes on average when several share the work: threads take
// the next part not yet taken, so one that runs slower (a busy processor)
// takes fewer of them.
constexpr int kPartsPerThread = 4;

// Parts for work on `items` items with up to `threads` threads: one for one
// thread, else up to kPartsPerThread per thread, each of at least
// kMinPartItems items, and at least one.
inline int PartsFor(long long items, int threads) {
    const long long most = items / kMinPartItems;
    const long long wanted = threads <= 1 ? 1 : static_cast<long long>(threads) * kPartsPerThread;
    return static_cast<int>(most < 1 ? 1 : (most < wanted ? most : wanted));
}

// Part `part` of `parts` equal parts of [0, n): its first item.
inline int PartBegin(int n, int parts, int part) { return static_cast<int>(static_cast<long long>(n) * part / parts); }

// Threads that RunParts starts for `parts` parts, the caller's among them:
// one per kPartsPerThread parts (rounded up), at most `threads`.
inline int ThreadsFor(int parts, int threads) {
    const int wanted = (parts + kPartsPerThread - 1) / kPartsPerThread;
    return wanted < threads ? (wanted < 1 ? 1 : wanted) : threads;
}

// Runs job(part) for every part in 0 .. parts-1 on ThreadsFor(parts,
// threads) threads, the caller's among them, each taking the next part not
// yet taken, and returns when all have ended. Threads that cannot be started leave their
// share to the others. When parts throw, the exception of the lowest such
// part is rethrown here once every part has ended.
void RunParts(int parts, int threads, const std::function<void(int part)>& job);

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
