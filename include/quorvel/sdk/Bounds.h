#pragma once

#include "Vector.h"

namespace QuorvelC_SDK_106 {

// Axis-aligned box filled by ComputeBounds.
struct Bounds {
    Vector min;
    Vector max;
    Vector center;
    Vector halfExtents;
    bool needsUpdate;

    // min = +FLT_MAX, max = -FLT_MAX, needsUpdate = true.
    void Reset() noexcept;
    // Derives center and halfExtents; a box that took in no point becomes all
    // zero. needsUpdate becomes false.
    void Derive() noexcept;
};

} // namespace QuorvelC_SDK_106
