#pragma once

#include "quorvel/sdk/IProgressCallback.h"

namespace toolsupport {

// Shows progress on one line of standard error, only when that is a terminal
// and the user did not ask for quiet. Never asks an operation to stop.
class TerminalProgress final : public QuorvelC_SDK_106::IProgressCallback {
public:
    explicit TerminalProgress(bool quiet);
    bool Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) override;
    // The callback to hand to operations: null when nothing is shown.
    QuorvelC_SDK_106::IProgressCallback* Get() noexcept { return enabled ? this : nullptr; }

private:
    bool enabled;
};

} // namespace toolsupport
