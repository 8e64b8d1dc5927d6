#pragma once

// A point or vector of three floats, in single precision throughout.

class Point3 {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr Point3() = default;  // (0, 0, 0)
    constexpr Point3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Point3 operator-() const { return Point3(-x, -y, -z); }
    constexpr Point3 operator+(const Point3& p) const { return Point3(x + p.x, y + p.y, z + p.z); }
    constexpr Point3 operator-(const Point3& p) const { return Point3(x - p.x, y - p.y, z - p.z); }
    constexpr Point3 operator*(float f) const { return Point3(x * f, y * f, z * f); }
    constexpr Point3 operator/(float f) const { return Point3(x / f, y / f, z / f); }
    Point3& operator+=(const Point3& p) { x += p.x; y += p.y; z += p.z; return *this; }
    Point3& operator-=(const Point3& p) { x -= p.x; y -= p.y; z -= p.z; return *this; }
    Point3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    Point3& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    friend constexpr bool operator==(const Point3&, const Point3&) = default;

    // Dot product (%) and cross product (^).
    constexpr float operator%(const Point3& p) const { return x * p.x + y * p.y + z * p.z; }
    constexpr Point3 operator^(const Point3& p) const {
        return Point3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    // This vector divided by its length; a zero vector stays zero.
    Point3 Normalize() const;
};

inline constexpr Point3 operator*(float f, const Point3& p) { return p * f; }
inline constexpr float DotProd(const Point3& a, const Point3& b) { return a % b; }
inline constexpr Point3 CrossProd(const Point3& a, const Point3& b) { return a ^ b; }
inline float Length(const Point3& p) { return p.Length(); }
// The vector divided by its length; a zero vector stays zero.
inline Point3 Normalize(const Point3& p) { return p.Normalize(); }

using UVVert = Point3;     // texture coordinate (u, v, w)
using VertColor = Point3;  // vertex colour (r, g, b), each 0..1
