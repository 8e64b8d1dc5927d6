// The generator's thread setting (OMP_NUM_THREADS) for the tests.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mikktest {

// Sets OMP_NUM_THREADS for the life of the object, then restores it.
class ThreadSetting {
public:
    explicit ThreadSetting(int threads) {
        if (const char* old = getenv("OMP_NUM_THREADS")) old_ = old;
        setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    }
    ~ThreadSetting() {
        if (old_)
            setenv("OMP_NUM_THREADS", old_->c_str(), 1);
        else
            unsetenv("OMP_NUM_THREADS");
    }
    ThreadSetting(const ThreadSetting&) = delete;
    ThreadSetting& operator=(const ThreadSetting&) = delete;

private:
    std::optional<std::string> old_;
};

// 1, 2 and every hardware thread.
inline std::vector<int> ThreadCounts() {
    std::vector<int> counts{1, 2};
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    if (all > 2) counts.push_back(all);
    return counts;
}

} // namespace mikktest
