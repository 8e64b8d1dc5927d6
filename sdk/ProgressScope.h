#pragma once

#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106 {

// Reports progress to an optional callback and, when it goes out of scope,
// clears the caller's display with an empty text at 0 %.
class ProgressScope {
public:
    explicit ProgressScope(IProgressCallback* callback) noexcept : callback(callback) {}
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope() {
        if (callback == nullptr) return;
        try {
            callback->Notify(L"", 0);
        } catch (...) {
        }
    }

    // True when there is no callback or it asks to go on.
    bool Notify(const wchar_t* text, uint8 percent) const {
        return callback == nullptr || callback->Notify(text, percent);
    }
    bool HasCallback() const noexcept { return callback != nullptr; }

private:
    IProgressCallback* callback;
};

} // namespace QuorvelC_SDK_106
