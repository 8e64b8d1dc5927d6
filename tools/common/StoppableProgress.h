#pragma once

#include "common/InterruptWatch.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace toolsupport {

// The callback handed to operations that can stop: shows each report through
// the display callback (which may be null) and answers false once the user
// pressed Ctrl-C.
class StoppableProgress final : public QuorvelC_SDK_106::IProgressCallback {
public:
    StoppableProgress(QuorvelC_SDK_106::IProgressCallback* display, const InterruptWatch& watch) noexcept
        : display(display), watch(watch) {}

    bool Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) override {
        if (display != nullptr) display->Notify(text, percent);
        return !watch.Requested();
    }

private:
    QuorvelC_SDK_106::IProgressCallback* display;
    const InterruptWatch& watch;
};

} // namespace toolsupport
