/*
 * Converts colour components between linear and sRGB encoding and rounds them to 255ths.
 */
#include "ColorEncoding.h"

#include <cmath>

namespace scenefiles {

double SrgbToLinear(double encoded) noexcept {
    // Written as a negation so that NaN, which fails every comparison, gives 0 too.
    if (!(encoded > 0.0)) return 0.0;
    if (encoded >= 1.0) return 1.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double LinearToSrgb(double linear) noexcept {
    if (!(linear > 0.0)) return 0.0;
    if (linear >= 1.0) return 1.0;
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

float NearestByte(double component) noexcept {
    const double clamped = component > 0.0 ? (component < 1.0 ? component : 1.0) : 0.0;
    // In the default rounding mode 0.5 becomes 127.5, then 128, and returns 128/255.
    return static_cast<float>(std::nearbyint(clamped * 255.0) / 255.0);
}

float NearestSrgbByte(float linear) noexcept { return NearestByte(LinearToSrgb(linear)); }

} // namespace scenefiles
