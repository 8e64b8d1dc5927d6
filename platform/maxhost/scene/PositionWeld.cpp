/*
 * Gives file vertices at the same host position one shared host vertex, numbered in order of first
 * appearance, and records in `of` which one each file vertex became. Positions are converted to
 * host axes first, then looked up by their bits in a hash table with linear probing.
 */
#include "PositionWeld.h"

#include <bit>

#include "AxisConversion.h"

namespace maxscene {

namespace {

// Comparing bits welds exact matches only, with no tolerance, and lets a NaN match an identical
// NaN, which == would not.
std::uint32_t Bits(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 welds with 0
    return std::bit_cast<std::uint32_t>(f);
}

std::uint64_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint64_t h = (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^
                      (std::uint64_t(z) * 0x165667B19E3779F9ull);
    return h ^ (h >> 29);
}

} // namespace

WeldedPositions WeldPositions(const aiVector3D* positions, std::uint32_t count) {
    WeldedPositions out;
    out.of.resize(count);
    out.verts.reserve(count);
    // Open addressing over host vertex numbers + 1 (0: empty slot).
    std::size_t size = 16;
    while (size < std::size_t(count) * 2) size *= 2;
    // The size is a power of two, so `mask` can wrap the slot number, and at least twice `count`,
    // so an empty slot always ends the probing. 100 vertices get 256 slots.
    std::vector<std::uint32_t> table(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Point3 p = ToHost(positions[i]);
        const std::uint32_t x = Bits(p.x), y = Bits(p.y), z = Bits(p.z);
        std::size_t slot = Hash(x, y, z) & mask;
        for (;;) {
            const std::uint32_t entry = table[slot];
            if (entry == 0) {
                table[slot] = static_cast<std::uint32_t>(out.verts.size()) + 1;
                out.of[i] = static_cast<std::uint32_t>(out.verts.size());
                out.verts.push_back(p);
                break;
            }
            const Point3& q = out.verts[entry - 1];
            if (Bits(q.x) == x && Bits(q.y) == y && Bits(q.z) == z) {
                out.of[i] = entry - 1;
                break;
            }
            slot = (slot + 1) & mask;
        }
    }
    return out;
}

} // namespace maxscene
