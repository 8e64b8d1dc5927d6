#pragma once

#include "Types.h"

namespace QuorvelC_SDK_106 {

// Implemented by the caller of a long operation. Notify shows a text and a
// whole percentage (0-100); answering false asks the operation to stop.
class IProgressCallback {
public:
    virtual bool Notify(const wchar_t* text, uint8 percent) = 0;
    virtual ~IProgressCallback() = default;
};

} // namespace QuorvelC_SDK_106
