// Root-mean ratio of world length to texel length over the faces of a mesh,
// for a map of width x height texels.
#pragma once

#include "quorvel/sdk.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {

class TexelSizeAverage {
public:
    TexelSizeAverage(uint32 width, uint32 height) noexcept;

    // One face of 3 or 4 corners (others are ignored). Faces with repeated
    // positions or texcoords, and quads that are not convex in texture space,
    // contribute nothing.
    void AddFace(const Vector* const positions[], const Vector2* const texcoords[], uint32 cornerCount) noexcept;

    // 1.0 when no triangle contributed.
    float Result() const noexcept;

private:
    void AddTriangle(const Vector& pa, const Vector& pb, const Vector& pc, const Vector2& ta, const Vector2& tb,
                     const Vector2& tc) noexcept;

    float width;
    float height;
    double sum = 0.0;
    uint64 count = 0;
};

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
