/*
 * Checks the small value types of the SDK: vectors, colours, identifiers and the exception. Most
 * cases aim at exact results, so floats are compared by their bits where needed and texts
 * character by character, also under other numeric locales.
 */
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "quorvel/sdk.h"

using namespace QuorvelC_SDK_106;

namespace {

// Comparing bits tells -0 from +0, which == treats as equal, and works for NaN, which equals
// nothing.
uint32 Bits(float f) { return std::bit_cast<uint32>(f); }

TEST(SafeFloat, MapsSpecialValuesAndKeepsTheRest) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity becomes a finite value, half the largest float, with its sign kept; NaN and
    // negative zero become plain zero.
    const struct {
        float in;
        uint32 outBits;
    } cases[] = {
        {-0.0f, Bits(0.0f)},
        {1e-40f, Bits(1e-40f)}, // a float denormal is a normal double
        {inf, 0x7EFFFFFFu},
        {-inf, 0xFEFFFFFFu},
        {std::numeric_limits<float>::quiet_NaN(), Bits(0.0f)},
        {std::numeric_limits<float>::signaling_NaN(), Bits(0.0f)},
        {-2.5f, Bits(-2.5f)},
        {std::numeric_limits<float>::max(), Bits(std::numeric_limits<float>::max())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bits(Vector::SafeFloat(c.in)), c.outBits) << c.in;

    Vector v(-0.0f, inf, std::nanf(""));
    v.Fix();
    EXPECT_EQ(Bits(v.x), Bits(0.0f));
    EXPECT_EQ(Bits(v.y), 0x7EFFFFFFu);
    EXPECT_EQ(Bits(v.z), Bits(0.0f));
}

TEST(VectorMath, NormalizeLengthAndDifference) {
    Vector zero(0, 0, 0);
    // A zero vector has no direction and must stay zero, without a division by its length.
    zero.Normalize();
    EXPECT_EQ(zero, Vector(0, 0, 0));

    Vector v(3, 0, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    Vector tiny(1e-30f, 0, 0); // squares underflow to a denormal double? no: 1e-60 is normal
    // In float the square 1e-60 would vanish and the length would be zero, so the sum needs double
    // precision.
    tiny.Normalize();
    EXPECT_FLOAT_EQ(tiny.x, 1.0f);

    Vector nan(std::nanf(""), 1, 1);
    // With a NaN length the vector is left alone, so y keeps its 1.
    nan.Normalize();
    EXPECT_TRUE(std::isnan(nan.x));
    EXPECT_EQ(nan.y, 1.0f);

    EXPECT_EQ(Vector(1, 2, 3) - Vector(0.5f, 4, -1), Vector(0.5f, -2, 4));
}

TEST(VectorText, FixedFourDecimalsInAnyLocale) {
    std::string s;
    Vector(1, -0.5f, 2).ToStringStd(s);
    EXPECT_EQ(s, "1.0000;-0.5000;2.0000");
    // The same digits as the C library's formatting, rounding cases included.
    const Vector samples[] = {Vector(0.00005f, 0.00015f, -0.0f), Vector(123456.789f, 1e20f, -3.14159265f),
                              Vector(0.99995f, 2.5e-5f, 1e-9f)};
    for (const Vector& v : samples) {
        char expected[256];
        // The width of 4 never pads, since four decimals already take at least six characters.
        std::snprintf(expected, sizeof expected, "%4.4f;%4.4f;%4.4f", v.x, v.y, v.z);
        v.ToStringStd(s);
        EXPECT_EQ(s, expected);
    }

    // A comma locale must not change the key text.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
    for (const char* name : locales) {
        // A locale that is not installed is passed over.
        if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
        Vector(1.25f, 0, 0).ToStringStd(s);
        EXPECT_EQ(s, "1.2500;0.0000;0.0000") << name;
    }
    // The locale is shared by the whole process, so it is set back for later tests.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(ColorPacking, ToARGB) {
    EXPECT_EQ(Color(1, 0, 0, 1).ToARGB(), 0xFFFF0000u);
    EXPECT_EQ(Color(0, 0, 0, 0).ToARGB(), 0u);
    EXPECT_EQ(Color(0, 1, 0, 0).ToARGB(), 0x0000FF00u);
    // 0.1 * 255 = 25.5 gives 0x19, 127.5 gives 0x7F and 63.75 gives 0x3F.
    EXPECT_EQ(Color(0.5f, 0.25f, 1, 0.1f).ToARGB(), 0x197F3FFFu); // truncation, not rounding
}

TEST(GuidText, UpperCaseBraced) {
    const sGUID g{0x1FB304CB, 0xC611, 0x45E8, {0x82, 0xAF, 0x8D, 0x20, 0xBC, 0x23, 0x06, 0xC6}};
    // Starts with old text to show that it is replaced and not appended to.
    std::string s = "junk";
    GUIDToString(g, s);
    EXPECT_EQ(s, "{1FB304CB-C611-45E8-82AF-8D20BC2306C6}");
    const sGUID zero{};
    GUIDToString(zero, s);
    EXPECT_EQ(s, "{00000000-0000-0000-0000-000000000000}");
}

TEST(SdkException, CarriesUtf8Message) {
    try {
        throw Exception(L"caf\u00e9");
    } catch (const std::exception& e) {
        // The wide message is read back as UTF-8 through the standard exception base.
        EXPECT_STREQ(e.what(), "caf\xC3\xA9");
    }
}

} // namespace
