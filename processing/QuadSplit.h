#pragma once

#include <cmath>

#include "quorvel/sdk/Vector.h"

namespace QuorvelC_SDK_106::QuadSplit {

// The two ways of cutting quad 0-1-2-3 into triangles; both keep its winding.
enum class Diagonal { Corners13, Corners02 };

// Length of b - a in double precision.
template <class V> double Distance(const V& a, const V& b) noexcept;

template <> inline double Distance(const Vector& a, const Vector& b) noexcept {
    const double x = double(b.x) - double(a.x), y = double(b.y) - double(a.y), z = double(b.z) - double(a.z);
    return std::sqrt((x * x + y * y) + z * z);
}

template <> inline double Distance(const Vector2& a, const Vector2& b) noexcept {
    const double x = double(b.x) - double(a.x), y = double(b.y) - double(a.y);
    return std::sqrt(x * x + y * y);
}

// Cut along the shorter diagonal of the four corner values c0..c3. False when
// the lengths tie or cannot be compared (NaN): something else must decide.
template <class V>
inline bool ShorterDiagonal(const V& c0, const V& c1, const V& c2, const V& c3, Diagonal& out) noexcept {
    const double d13 = Distance(c1, c3);
    const double d02 = Distance(c0, c2);
    if (d02 > d13) {
        out = Diagonal::Corners13;
        return true;
    }
    if (d13 > d02) {
        out = Diagonal::Corners02;
        return true;
    }
    return false;
}

} // namespace QuorvelC_SDK_106::QuadSplit
