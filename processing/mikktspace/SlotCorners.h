// The generator's view of the corner data (FlatCorners), by slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MikkTSpaceCore.h"
#include "TangentVector.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

class SlotCorners {
public:
    explicit SlotCorners(const FlatCorners& f)
        : pos_(static_cast<const unsigned char*>(f.position)), posStride_(f.positionStride), posIndex_(f.positionIndex),
          nrm_(static_cast<const unsigned char*>(f.normal)), nrmStride_(f.normalStride), nrmIndex_(f.normalIndex),
          uv_(static_cast<const unsigned char*>(f.texcoord)), uvStride_(f.texcoordStride), uvIndex_(f.texcoordIndex) {}

    V3 Position(int s) const { return Load3(pos_ + Element(posIndex_, s) * posStride_); }
    // Asks the cache for slot s's values ahead of their use. Inlined
    // always: the compiler counts a prefetch as no effect, and would drop
    // the call of a function that only prefetches.
    [[gnu::always_inline]] void Prefetch(int s) const {
        __builtin_prefetch(pos_ + Element(posIndex_, s) * posStride_);
        __builtin_prefetch(nrm_ + Element(nrmIndex_, s) * nrmStride_);
        __builtin_prefetch(uv_ + Element(uvIndex_, s) * uvStride_);
    }
    // Asks the cache for the index entries of slot s.
    [[gnu::always_inline]] void PrefetchIndices(int s) const {
        if (posIndex_ != nullptr) __builtin_prefetch(posIndex_ + s);
        if (nrmIndex_ != nullptr && nrmIndex_ != posIndex_) __builtin_prefetch(nrmIndex_ + s);
        if (uvIndex_ != nullptr && uvIndex_ != posIndex_) __builtin_prefetch(uvIndex_ + s);
    }
    V3 Normal(int s) const { return Load3(nrm_ + Element(nrmIndex_, s) * nrmStride_); }
    // The third texture component is 1, as in the published algorithm; it only
    // ever enters differences and equality tests.
    V3 TexCoord(int s) const {
        const float* p = reinterpret_cast<const float*>(uv_ + Element(uvIndex_, s) * uvStride_);
        return {p[0], p[1], 1.0f};
    }

private:
    static std::size_t Element(const std::uint32_t* index, int s) {
        return index != nullptr ? static_cast<std::size_t>(index[s]) : static_cast<std::size_t>(s);
    }
    static V3 Load3(const unsigned char* b) {
        const float* p = reinterpret_cast<const float*>(b);
        return {p[0], p[1], p[2]};
    }
    const unsigned char* pos_;
    std::size_t posStride_;
    const std::uint32_t* posIndex_;
    const unsigned char* nrm_;
    std::size_t nrmStride_;
    const std::uint32_t* nrmIndex_;
    const unsigned char* uv_;
    std::size_t uvStride_;
    const std::uint32_t* uvIndex_;
};

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
