#include "common/InterruptWatch.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace sbm_tool {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previous;

extern "C" void OnInterrupt(int) { interrupted.store(true); }

} // namespace

InterruptWatch::InterruptWatch() {
    interrupted.store(false);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous);
    // A Ctrl-C that came before the handler was in place, while the signal
    // was blocked, counts too.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

InterruptWatch::~InterruptWatch() { sigaction(SIGINT, &previous, nullptr); }

bool InterruptWatch::Requested() const noexcept { return interrupted.load(); }

} // namespace sbm_tool
