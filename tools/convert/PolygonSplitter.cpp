/*
 * Cuts a polygon into triangles on a flat projection of it and answers with corner numbers only.
 * SplitPolygon finds the facing of the polygon, drops the axis it faces most, turns the result
 * counter-clockwise and then cuts off ears until three corners are left. A polygon without area or
 * with too many corners goes to Fan instead, which needs no projection.
 */
#include "convert/PolygonSplitter.h"

#include <cmath>
#include <list>

namespace sbm_convert {

using QuorvelC_SDK_106::Vector;

namespace {

// Above this many corners ear clipping (quadratic) gives way to a fan.
constexpr std::size_t kMaxClippedCorners = 1024;

struct Point {
    double u, v;
};

// Twice the signed area of the triangle: positive when a, b, c run counter-clockwise, 1 for (0,
// 0), (1, 0), (0, 1).
double Cross(const Point& a, const Point& b, const Point& c) { return (b.u - a.u) * (c.v - a.v) - (b.v - a.v) * (c.u - a.u); }

// Holds for counter-clockwise triangles only; a point on an edge counts as inside.
bool Inside(const Point& p, const Point& a, const Point& b, const Point& c) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

std::vector<std::array<unsigned, 3>> Fan(std::size_t n) {
    std::vector<std::array<unsigned, 3>> triangles;
    for (unsigned k = 1; k + 1 < n; ++k) triangles.push_back({0u, k, k + 1});
    return triangles;
}

} // namespace

std::vector<std::array<unsigned, 3>> SplitPolygon(const std::vector<Vector>& corners) {
    const std::size_t n = corners.size();
    if (n < 3) return {};
    // Newell's normal says which plane the polygon faces and its winding there.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    // A unit square running counter-clockwise in the xy plane sums to (0, 0, 2), twice its area.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& a = corners[i];
        const Vector& b = corners[(i + 1) % n];
        nx += (double(a.y) - b.y) * (double(a.z) + b.z);
        ny += (double(a.z) - b.z) * (double(a.x) + b.x);
        nz += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
    if (n > kMaxClippedCorners || !(ax + ay + az > 0.0)) return Fan(n);
    std::vector<Point> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector& p = corners[i];
        // The other two axes are taken in cyclic order, and the second is negated when the polygon
        // faces the negative side, which makes its winding counter-clockwise.
        if (az >= ax && az >= ay)
            points[i] = {p.x, nz > 0.0 ? double(p.y) : -double(p.y)};
        else if (ax >= ay)
            points[i] = {p.y, nx > 0.0 ? double(p.z) : -double(p.z)};
        else
            points[i] = {p.z, ny > 0.0 ? double(p.x) : -double(p.x)};
    }
    // Now counter-clockwise: clip convex corners whose triangle holds no other corner.
    std::list<unsigned> remaining;
    for (unsigned i = 0; i < n; ++i) remaining.push_back(i);
    std::vector<std::array<unsigned, 3>> triangles;
    auto next = [&](std::list<unsigned>::iterator it) { return ++it == remaining.end() ? remaining.begin() : it; };
    auto current = remaining.begin();
    std::size_t failures = 0;
    while (remaining.size() > 3) {
        const auto after = next(current);
        const auto before = current == remaining.begin() ? std::prev(remaining.end()) : std::prev(current);
        const Point &a = points[*before], &b = points[*current], &c = points[*after];
        // A full round of failures means no corner qualifies; the current one is then cut without
        // any test, so the loop always ends.
        bool ear = Cross(a, b, c) > 0.0 || failures >= remaining.size(); // no ear left: take one anyway
        for (auto it = next(after); ear && failures < remaining.size() && it != before; it = next(it))
            if (Inside(points[*it], a, b, c)) ear = false;
        if (!ear) {
            ++failures;
            current = after;
            continue;
        }
        triangles.push_back({*before, *current, *after});
        // Erasing from a list leaves the other iterators valid, so after can still be used.
        remaining.erase(current);
        current = after;
        failures = 0;
    }
    auto it = remaining.begin();
    const unsigned first = *it++, second = *it++, third = *it;
    triangles.push_back({first, second, third});
    return triangles;
}

} // namespace sbm_convert
