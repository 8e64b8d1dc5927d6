#include <cstring>

#include <gtest/gtest.h>

#include "max/Face.h"
#include "max/MeshNormalSpec.h"
#include "max/Point3.h"
#include "max/ZeroedArray.h"

namespace {

// Counts elements of `a` in [from, to) that differ from `want`.
template <typename T>
int Mismatches(const ZeroedArray<T>& a, std::size_t from, std::size_t to, T want) {
    int bad = 0;
    for (std::size_t i = from; i < to; ++i) bad += a[i] != want;
    return bad;
}

// Sizes on both sides of the switch from heap blocks to mapped pages.
class ZeroedArrayTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ZeroedArrayTest, NewElementsReadZeroAndKeptOnesStay) {
    const std::size_t n = GetParam();
    ZeroedArray<int> a;
    ASSERT_TRUE(a.Reset(n));
    EXPECT_EQ(Mismatches(a, 0, n, 0), 0);
    for (std::size_t i = 0; i < n; ++i) a[i] = 7;

    // Shrink, then grow past the old size (within and beyond what was held):
    // the dropped elements come back as zero, the kept ones unchanged.
    ASSERT_TRUE(a.Resize(n / 2 + 1));
    ASSERT_TRUE(a.Resize(n));
    EXPECT_EQ(Mismatches(a, n / 2 + 1, n, 0), 0);
    ASSERT_TRUE(a.Resize(3 * n));
    EXPECT_EQ(Mismatches(a, 0, n / 2 + 1, 7), 0);
    EXPECT_EQ(Mismatches(a, n / 2 + 1, 3 * n, 0), 0);

    const ZeroedArray<int> copy = a;
    ASSERT_EQ(copy.size(), 3 * n);
    EXPECT_EQ(Mismatches(copy, 0, n / 2 + 1, 7), 0);
    EXPECT_EQ(Mismatches(copy, n / 2 + 1, 3 * n, 0), 0);

    ASSERT_TRUE(a.Reset(n));
    EXPECT_EQ(Mismatches(a, 0, n, 0), 0) << "a reset keeps nothing";
    ASSERT_TRUE(a.Resize(0));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZeroedArrayTest, ::testing::Values(std::size_t(10), std::size_t(50000),
                                                                    std::size_t(3) << 20));

TEST(ZeroedArray, RefusesCountsBeyondMemory) {
    ZeroedArray<Point3> a;
    ASSERT_TRUE(a.Reset(4));
    EXPECT_FALSE(a.Reset(SIZE_MAX / 4));
    EXPECT_FALSE(a.Resize(SIZE_MAX / 4));
    EXPECT_EQ(a.size(), 4u) << "a failed sizing changes nothing";
}

// The host's arrays rely on a default element being all zero bytes.
template <typename T>
bool DefaultIsZeroBytes() {
    const T value{};
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes)
        if (b != 0) return false;
    return true;
}

TEST(ZeroedArray, HostElementsDefaultToZeroBytes) {
    EXPECT_TRUE(DefaultIsZeroBytes<Point3>());
    EXPECT_TRUE(DefaultIsZeroBytes<Face>());
    EXPECT_TRUE(DefaultIsZeroBytes<TVFace>());
    EXPECT_TRUE(DefaultIsZeroBytes<MeshNormalFace>());
}

} // namespace
