// The exact welder: one index per distinct bit pattern, in order of first
// appearance, whatever the hashes say.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "scenefiles/ExactWelder.h"

namespace {

struct Point {
    float x, y, z;
};

using Welder = scenefiles::ExactWelder<Point>;

Point FromBits(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {std::bit_cast<float>(x), std::bit_cast<float>(y), std::bit_cast<float>(z)};
}

bool SameBits(const Point& a, const Point& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Two points of different bits and the same hash, found by a birthday search
// over points (i, 1, 2): about 2^16 tries for a 32-bit hash.
std::optional<std::pair<Point, Point>> CollidingPair() {
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    for (std::uint32_t i = 0; i < (1u << 22); ++i) {
        const Point p = FromBits(i, 0x3F800000u, 0x40000000u);
        const auto [it, added] = seen.emplace(Welder::Hash(p), i);
        if (!added) return std::make_pair(FromBits(it->second, 0x3F800000u, 0x40000000u), p);
    }
    return std::nullopt;
}

TEST(ExactWelder, EqualBitsShareAnIndexAndOthersDoNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Point a, b;
        bool same;
    } cases[] = {
        {"equal values", {1, 2, 3}, {1, 2, 3}, true},
        {"-0 and +0 differ", {-0.0f, 0, 0}, {0, 0, 0}, false},
        {"the same NaN is equal", {nan, 1, 1}, {nan, 1, 1}, true},
        {"NaNs of other payloads differ", FromBits(0x7FC00001u, 0, 0), FromBits(0x7FC00002u, 0, 0), false},
        {"one component apart", {1, 2, 3}, {1, 2, std::nextafter(3.0f, 4.0f)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Welder welder;
        EXPECT_EQ(welder.Index(c.a), 0u);
        EXPECT_EQ(welder.Index(c.b), c.same ? 0u : 1u);
        EXPECT_EQ(welder.Index(c.a), 0u);
        EXPECT_EQ(welder.Values().size(), c.same ? 1u : 2u);
    }

    // Indices survive the table's growth, and values come back by index.
    Welder welder;
    for (std::uint32_t round = 0; round < 2; ++round)
        for (std::uint32_t i = 0; i < 5000; ++i) ASSERT_EQ(welder.Index(FromBits(i, i % 7, 0)), i) << round;
    ASSERT_EQ(welder.Values().size(), 5000u);
    EXPECT_TRUE(SameBits(welder.Values()[4321], FromBits(4321, 4321 % 7, 0)));
}

// Equal hashes are no proof of equal values.
TEST(ExactWelder, ValuesOfEqualHashStayApart) {
    const std::optional<std::pair<Point, Point>> pair = CollidingPair();
    ASSERT_TRUE(pair.has_value()) << "no two points of equal hash found";
    ASSERT_EQ(Welder::Hash(pair->first), Welder::Hash(pair->second));
    ASSERT_FALSE(SameBits(pair->first, pair->second));
    Welder welder;
    EXPECT_EQ(welder.Index(pair->first), 0u);
    EXPECT_EQ(welder.Index(pair->second), 1u);
    EXPECT_EQ(welder.Index(pair->first), 0u);
    EXPECT_EQ(welder.Index(pair->second), 1u);
    ASSERT_EQ(welder.Values().size(), 2u);
    EXPECT_TRUE(SameBits(welder.Values()[1], pair->second));
}

} // namespace
