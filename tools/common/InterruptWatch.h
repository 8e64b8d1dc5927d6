#pragma once

namespace toolsupport {

// While it lives, Ctrl-C (SIGINT), SIGTERM and SIGHUP do not end the program
// but record a request to stop, which long operations see through
// StoppableProgress. The previous handling is put back when it goes away.
// One at a time.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Requested() const noexcept;
};

} // namespace toolsupport
