/*
 * Claims an unused file name by trying generated names until one is accepted. TryNames builds each
 * name with Tag and passes it to attempt, which must claim the name and report EEXIST in a single
 * step; Create does this with an exclusive open. The atomic counter in Tag is the only shared
 * state.
 */
#include "sdk/UniqueFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace QuorvelC_SDK_106::UniqueFile {

namespace {

// A fresh tag per call: time, process and a counter, mixed.
std::string Tag() {
    static std::atomic<unsigned long long> counter{0};
    unsigned long long x = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= static_cast<unsigned long long>(::getpid()) << 32;
    // The counter makes calls differ even when the clock has not advanced between them.
    x += ++counter * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag(6, 'A');
    for (char& c : tag) {
        c = kLetters[x % 62];
        x /= 62;
    }
    return tag;
}

} // namespace

int TryNames(const std::string& folder, const std::string& prefix, const std::string& suffix, std::string& path,
             const std::function<int(const std::string&)>& attempt) {
    // Starting from EEXIST lets the loop begin, and it is also the answer once all tries are used
    // up.
    int result = EEXIST;
    for (unsigned tries = 0; tries < 100 && result == EEXIST; ++tries) {
        path = folder + prefix + Tag() + suffix;
        result = attempt(path);
    }
    return result;
}

int Create(const std::string& folder, const std::string& prefix, const std::string& suffix, mode_t mode,
           std::string& created) {
    int fd = -1;
    const int result = TryNames(folder, prefix, suffix, created, [&](const std::string& path) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        return fd >= 0 ? 0 : errno;
    });
    if (result != 0) {
        // Set again because code that ran after open may have changed errno.
        errno = result;
        return -1;
    }
    return fd;
}

} // namespace QuorvelC_SDK_106::UniqueFile
