#pragma once

#include "quorvel/sdk/Types.h"

namespace MeshImporterExporter_sbm {

// The grey vertex colour that stands for an ambient occlusion value: the
// level L = v * 255, truncated toward zero and kept to its low 32 bits, is
// copied into the red, green and blue bytes of an opaque colour. Values
// outside [0, 1] are not clamped, so their bits spill into the neighbouring
// bytes; a NaN, and a level beyond the 64-bit range, give level 0.
inline QuorvelC_SDK_106::uint32 OcclusionColor(float v) noexcept {
    using QuorvelC_SDK_106::uint32;
    using QuorvelC_SDK_106::uint64;
    const float level = v * 255.0f;
    constexpr float kLimit = 9223372036854775808.0f; // 2^63
    const uint32 l = (level > -kLimit && level < kLimit) ? static_cast<uint32>(static_cast<uint64>(static_cast<long long>(level))) : 0u;
    return 0xFF000000u | (l << 16) | (l << 8) | l;
}

} // namespace MeshImporterExporter_sbm
