// How far the vertex groups are built: the thread that builds them hands
// each run of complete groups to the threads that take their tangent spaces.
#pragma once

#include <atomic>
#include <cstdint>

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

class GroupProgress {
public:
    // Groups [0, count) are complete, and every write made while building
    // them is seen by the threads that wait for them.
    void Publish(int count) { Set(count); }
    // No group follows the `count` complete ones.
    void Finish(int count) { Set(kDone | count); }
    // No group follows the ones published so far (the building failed).
    void Abandon() {
        state_.fetch_or(kDone, std::memory_order_acq_rel);
        state_.notify_all();
    }
    // Waits until groups [0, need) are complete or no group follows; how
    // many are complete.
    int WaitFor(int need) {
        std::int64_t s = state_.load(std::memory_order_acquire);
        while ((s & kDone) == 0 && (s & kCount) < need) {
            state_.wait(s, std::memory_order_acquire);
            s = state_.load(std::memory_order_acquire);
        }
        return static_cast<int>(s & kCount);
    }

private:
    static constexpr std::int64_t kCount = 0xFFFFFFFF, kDone = std::int64_t{1} << 32;
    void Set(std::int64_t s) {
        state_.store(s, std::memory_order_release);
        state_.notify_all();
    }
    std::atomic<std::int64_t> state_{0};
};

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
