// Three-float vectors and the operations the tangent generator does on them,
// in single precision and in the operand order its results depend on.
#pragma once

#include <cfloat>
#include <cmath>

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

struct V3 {
    float x, y, z;
};

inline V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 Add(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 Scale(float s, const V3& v) { return {s * v.x, s * v.y, s * v.z}; }
inline float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSquared(const V3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Length(const V3& v) { return std::sqrt(LengthSquared(v)); }
inline bool Equal(const V3& a, const V3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool NotZero(float v) { return std::fabs(v) > FLT_MIN; }
inline bool NotZero(const V3& v) { return NotZero(v.x) || NotZero(v.y) || NotZero(v.z); }
inline V3 Normalized(const V3& v) { return Scale(1.0f / Length(v), v); }
// v minus its component along n (n is used as given, not renormalised).
inline V3 Project(const V3& v, const V3& n) { return Sub(v, Scale(Dot(n, v), n)); }

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
