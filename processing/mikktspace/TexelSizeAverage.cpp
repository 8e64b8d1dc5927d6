/*
 * Averages the ratio of world area to texel area over a mesh's triangles and returns its square
 * root, a world length per texel. AddFace filters each face, cuts a quad in two and passes the
 * triangles to AddTriangle, which adds to a running sum and count. Result only reads these, so it
 * can be asked between faces.
 */
#include "TexelSizeAverage.h"

#include <cfloat>
#include <cmath>

namespace QuorvelC_SDK_106 {
namespace mikktspace {

namespace {

float LengthSquared(const Vector& a, const Vector& b) noexcept {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

float LengthSquared(const Vector2& a, const Vector2& b) noexcept {
    const float x = a.x - b.x, y = a.y - b.y;
    return x * x + y * y;
}

// Whether the turn from edge a to edge b is clockwise.
bool TurnsRight(const Vector2& a, const Vector2& b) noexcept { return a.x * b.y - a.y * b.x < 0; }

} // namespace

TexelSizeAverage::TexelSizeAverage(uint32 w, uint32 h) noexcept
    : width(static_cast<float>(w)), height(static_cast<float>(h)) {}

void TexelSizeAverage::AddFace(const Vector* const p[], const Vector2* const t[], uint32 n) noexcept {
    if (n != 3 && n != 4) return;
    if (*p[0] == *p[1] || *p[0] == *p[2] || *p[1] == *p[2]) return;
    if (*t[0] == *t[1] || *t[0] == *t[2] || *t[1] == *t[2]) return;
    if (n == 3) {
        AddTriangle(*p[0], *p[1], *p[2], *t[0], *t[1], *t[2]);
        return;
    }
    if (*p[3] == *p[0] || *p[3] == *p[1] || *p[3] == *p[2]) return;
    if (*t[3] == *t[0] || *t[3] == *t[1] || *t[3] == *t[2]) return;
    const Vector2 edges[4] = {
        Vector2(t[0]->x - t[3]->x, t[0]->y - t[3]->y), Vector2(t[1]->x - t[0]->x, t[1]->y - t[0]->y),
        Vector2(t[2]->x - t[1]->x, t[2]->y - t[1]->y), Vector2(t[3]->x - t[2]->x, t[3]->y - t[2]->y)};
    // The first turn is the one at corner 3, the loop takes corners 0 to 2. A straight corner
    // counts as not clockwise, so it drops a clockwise quad but not a counterclockwise one.
    const bool first = TurnsRight(edges[3], edges[0]);
    for (int k = 1; k < 4; ++k)
        if (TurnsRight(edges[k - 1], edges[k]) != first) return;

    const float p02 = LengthSquared(*p[2], *p[0]), p13 = LengthSquared(*p[3], *p[1]);
    // Cuts along the shorter diagonal in space, then in texcoords; a full tie, as in a square,
    // cuts 0-2. ListTriangles compares texcoords first.
    const bool diagonal13 = p02 > p13 || (p02 == p13 && LengthSquared(*t[2], *t[0]) > LengthSquared(*t[3], *t[1]));
    if (diagonal13) {
        AddTriangle(*p[1], *p[2], *p[3], *t[1], *t[2], *t[3]);
        AddTriangle(*p[1], *p[3], *p[0], *t[1], *t[3], *t[0]);
    } else {
        AddTriangle(*p[0], *p[1], *p[2], *t[0], *t[1], *t[2]);
        AddTriangle(*p[0], *p[2], *p[3], *t[0], *t[2], *t[3]);
    }
}

void TexelSizeAverage::AddTriangle(const Vector& pa, const Vector& pb, const Vector& pc, const Vector2& ta,
                                   const Vector2& tb, const Vector2& tc) noexcept {
    // Twice the area, as is world below, so the factor cancels.
    const float texel = std::fabs((tc.y - ta.y) * (tb.x - ta.x) - (tc.x - ta.x) * (tb.y - ta.y)) * width * height;
    // Written negated so that a NaN area is dropped too.
    if (!(texel > FLT_EPSILON)) return;
    const float ex = pb.x - pa.x, ey = pb.y - pa.y, ez = pb.z - pa.z;
    const float fx = pc.x - pa.x, fy = pc.y - pa.y, fz = pc.z - pa.z;
    const float cx = ey * fz - ez * fy, cy = ez * fx - ex * fz, cz = ex * fy - ey * fx;
    const float world = std::sqrt(cx * cx + cy * cy + cz * cz);
    sum += static_cast<double>(world / texel);
    ++count;
}

float TexelSizeAverage::Result() const noexcept {
    if (count == 0) return 1.0f;
    // Triangles weigh the same whatever their size: ratios 1 and 4 give sqrt(2.5), about 1.58.
    return std::sqrt(static_cast<float>(sum / static_cast<double>(count)));
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
