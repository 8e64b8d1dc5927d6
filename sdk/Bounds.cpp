/*
 * Keeps a box as two extremes and derives its centre and half extents from them.
 */
#include "quorvel/sdk/Bounds.h"

#include <cfloat>

namespace QuorvelC_SDK_106 {

void Bounds::Reset() noexcept {
    // Reversed extremes let the first real point replace both min and max.
    min = Vector(FLT_MAX, FLT_MAX, FLT_MAX);
    max = Vector(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    needsUpdate = true;
}

void Bounds::Derive() noexcept {
    // One untouched extreme is enough to count as empty.
    const bool empty = min.x == FLT_MAX || min.y == FLT_MAX || min.z == FLT_MAX || max.x == -FLT_MAX ||
                       max.y == -FLT_MAX || max.z == -FLT_MAX;
    if (empty) {
        min = max = center = halfExtents = Vector(0.0f, 0.0f, 0.0f);
    } else {
        // Extremes -1 and 3 give centre 1 and half extent 2.
        center = Vector((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
        halfExtents = Vector((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f);
    }
    needsUpdate = false;
}

} // namespace QuorvelC_SDK_106
