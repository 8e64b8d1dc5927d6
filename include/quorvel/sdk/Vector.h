#pragma once

#include <string>
#include <type_traits>

#include "Types.h"

namespace QuorvelC_SDK_106 {

// Storage layout of every three-component vector in the SDK.
struct basic_QV_vector {
    float x, y, z;
};

// Position, normal, tangent, binormal or cage data. The default constructor
// leaves the components unset so that large channels can be resized cheaply.
struct Vector : basic_QV_vector {
    Vector() noexcept {}
    constexpr Vector(float x_, float y_, float z_) noexcept : basic_QV_vector{x_, y_, z_} {}

    // Makes a value safe for arithmetic: -0 and NaN become +0, infinities the
    // largest float below FLT_MAX with the same sign; everything else is kept.
    static float SafeFloat(float f) noexcept;

    Vector& Fix() noexcept;
    Vector& Normalize() noexcept;
    float Length() const noexcept;

    // "%4.4f;%4.4f;%4.4f", independent of the process locale.
    void ToStringStd(std::string& out) const;

    friend bool operator==(const Vector& a, const Vector& b) noexcept { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

Vector operator-(const Vector& a, const Vector& b) noexcept;

// Texture coordinates.
struct Vector2 {
    float x, y;

    Vector2() noexcept {}
    constexpr Vector2(float x_, float y_) noexcept : x(x_), y(y_) {}

    friend bool operator==(const Vector2& a, const Vector2& b) noexcept { return a.x == b.x && a.y == b.y; }
};

static_assert(sizeof(Vector) == 12, "Vector is three packed floats");
static_assert(sizeof(Vector2) == 8, "Vector2 is two packed floats");
static_assert(std::is_standard_layout_v<Vector> && std::is_trivially_copyable_v<Vector>);
static_assert(std::is_standard_layout_v<Vector2> && std::is_trivially_copyable_v<Vector2>);

} // namespace QuorvelC_SDK_106
