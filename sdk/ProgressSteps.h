#pragma once

#include <string>

#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106 {

// The "about every 5 %" reports of a walk over count items: before items 0,
// step, 2 step, ... (step = count / 20, at least 1) the callback hears text
// with the percent done, k * 100 / count. Without a callback nothing is sent.
class ProgressSteps {
public:
    ProgressSteps(IProgressCallback* callback, const wchar_t* text, uint64 count) noexcept
        : callback(callback), text(text), count(count), step(count / 20 > 1 ? count / 20 : 1) {}

    // Before item k: false when a report was due and the callback refused.
    bool Before(uint64 k) const {
        return callback == nullptr || k % step != 0 || callback->Notify(text, static_cast<uint8>(k * 100 / count));
    }
    // The same for work that stops by throwing "Aborted by user".
    void BeforeOrAbort(uint64 k) const {
        if (!Before(k)) throw Exception(std::string("Aborted by user"));
    }

private:
    IProgressCallback* callback;
    const wchar_t* text;
    uint64 count;
    uint64 step;
};

} // namespace QuorvelC_SDK_106
