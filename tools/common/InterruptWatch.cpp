#include "common/InterruptWatch.h"

#include <atomic>
#include <csignal>
#include <cstddef>

#include <signal.h>

namespace toolsupport {

namespace {

// The signals that ask the program to stop: Ctrl-C, a polite kill, a closed
// terminal.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kNumStopSignals = sizeof kStopSignals / sizeof kStopSignals[0];

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previous[kNumStopSignals];

extern "C" void OnInterrupt(int) { interrupted.store(true); }

} // namespace

InterruptWatch::InterruptWatch() {
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t set;
    sigemptyset(&set);
    for (std::size_t i = 0; i < kNumStopSignals; ++i) {
        sigaction(kStopSignals[i], &action, &previous[i]);
        sigaddset(&set, kStopSignals[i]);
    }
    // A stop request that came before the handlers were in place, while the
    // signal was blocked, counts too.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < kNumStopSignals; ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
}

bool InterruptWatch::Requested() const noexcept { return interrupted.load(); }

} // namespace toolsupport
