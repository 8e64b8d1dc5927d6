#pragma once

#include <type_traits>

#include "Types.h"

namespace QuorvelC_SDK_106 {

// Floating-point RGBA colour, components nominally in [0, 1].
struct Color {
    float r, g, b, a;

    Color() noexcept {}
    constexpr Color(float r_, float g_, float b_, float a_) noexcept : r(r_), g(g_), b(b_), a(a_) {}

    // Packs as 0xAARRGGBB; components are not clamped.
    uint32 ToARGB() const noexcept;

    friend bool operator==(const Color& x, const Color& y) noexcept {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

static_assert(sizeof(Color) == 16, "Color is four packed floats");
static_assert(std::is_standard_layout_v<Color> && std::is_trivially_copyable_v<Color>);

} // namespace QuorvelC_SDK_106
