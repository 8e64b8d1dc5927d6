/*
 * Provides the vector's cleanup, length, normalization, text form and subtraction. Fix runs
 * SafeFloat on each component in place, and like Normalize it returns the vector itself so calls
 * can be chained. Arithmetic is done in double and narrowed to float afterwards.
 */
#include "quorvel/sdk/Vector.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace QuorvelC_SDK_106 {

float Vector::SafeFloat(float f) noexcept {
    const double d = f;
    switch (std::fpclassify(d)) {
    case FP_NORMAL:
        return f;
    case FP_ZERO:
        return 0.0f; // also turns -0 into +0
    case FP_SUBNORMAL:
        return 0.0f;
    case FP_INFINITE:
        // Infinity becomes half the largest float, keeping its sign, so adding two such values
        // still gives a finite float.
        return d > 0 ? 1.7014117331926443e+38f : -1.7014117331926443e+38f;
    default: // NaN
        return 0.0f;
    }
}

Vector& Vector::Fix() noexcept {
    x = SafeFloat(x);
    y = SafeFloat(y);
    z = SafeFloat(z);
    return *this;
}

Vector& Vector::Normalize() noexcept {
    const double dx = x, dy = y, dz = z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A zero vector fails this test and stays unchanged, which avoids dividing by zero. (3,0,4)
    // has length 5 and becomes (0.6,0,0.8).
    if (len >= DBL_MIN) { // false for NaN too
        x = static_cast<float>(dx / len);
        y = static_cast<float>(dy / len);
        z = static_cast<float>(dz / len);
    }
    return *this;
}

float Vector::Length() const noexcept {
    const double dx = x, dy = y, dz = z;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy + dz * dz));
}

void Vector::ToStringStd(std::string& out) const {
    // Same text as printf("%4.4f;%4.4f;%4.4f") in the C locale, whatever the
    // process locale is.
    char buffer[255];
    char* p = buffer;
    char* const end = buffer + sizeof buffer;
    const float parts[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) *p++ = ';';
        // The largest float needs 39 digits, so a part takes at most 45 characters with sign,
        // point and decimals. Three parts and two separators come to 137, well within the buffer.
        const auto result = std::to_chars(p, end - 1, parts[i], std::chars_format::fixed, 4);
        if (result.ec != std::errc()) {
            out.clear();
            return;
        }
        p = result.ptr;
    }
    if (p - buffer > 2)
        out.assign(buffer, p);
    else
        out.clear();
}

Vector operator-(const Vector& a, const Vector& b) noexcept {
    return Vector(static_cast<float>(static_cast<double>(a.x) - b.x),
                  static_cast<float>(static_cast<double>(a.y) - b.y),
                  static_cast<float>(static_cast<double>(a.z) - b.z));
}

} // namespace QuorvelC_SDK_106
