#include "quorvel/sdk/Color.h"

#include <cmath>

namespace QuorvelC_SDK_106 {

namespace {

// Truncates toward zero into 32 bits; values outside the range saturate
// instead of being undefined.
uint32 TruncateToUint32(double v) noexcept {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32>(v);
}

} // namespace

uint32 Color::ToARGB() const noexcept {
    const uint32 ia = TruncateToUint32(static_cast<double>(a) * 255.0);
    const uint32 ir = TruncateToUint32(static_cast<double>(r) * 255.0);
    const uint32 ig = TruncateToUint32(static_cast<double>(g) * 255.0);
    const uint32 ib = TruncateToUint32(static_cast<double>(b) * 255.0);
    return ((((ia << 8) | ir) << 8 | ig) << 8) | ib;
}

} // namespace QuorvelC_SDK_106
