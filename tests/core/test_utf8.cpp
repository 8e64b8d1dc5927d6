/*
 * Checks the conversion between wide text and UTF-8 in both directions. Valid text must survive
 * unchanged, null and embedded terminators have fixed results, and malformed input must end in an
 * exception and not in replacement characters.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "quorvel/sdk.h"

using namespace QuorvelC_SDK_106;

namespace {

TEST(Utf8Codec, RoundTripsEveryEncodedLength) {
    // The samples sit on the length limits: U+07FF is the last code point with two bytes, U+0800
    // the first with three, U+10000 the first with four and U+10FFFF the last of all.
    const struct {
        const wchar_t* wide;
        const char* utf8;
    } cases[] = {
        {L"", ""},
        {L"abc", "abc"},
        {L"\u00e9", "\xC3\xA9"},
        {L"\u07FF", "\xDF\xBF"},
        {L"\u0800", "\xE0\xA0\x80"},
        {L"\uFFFD", "\xEF\xBF\xBD"},
        {L"\U00010000", "\xF0\x90\x80\x80"},
        {L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {L"a\u00e9\U0001F600z", "a\xC3\xA9\xF0\x9F\x98\x80z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::toUTF8(c.wide), c.utf8);
        EXPECT_EQ(Utils::toUNICODE(c.utf8), c.wide);
    }
    EXPECT_EQ(Utils::toUTF8(nullptr), "");
    EXPECT_EQ(Utils::toUNICODE(nullptr), L"");
}

TEST(Utf8Codec, StopsAtTheFirstNul) {
    const wchar_t wide[] = {L'a', L'\0', L'b', L'\0'};
    EXPECT_EQ(Utils::toUTF8(wide), "a");
    // The literal goes on after its NUL, but the pointer carries no length, so only the first
    // letter is seen.
    EXPECT_EQ(Utils::toUNICODE("a\0b"), L"a");
}

TEST(Utf8Codec, RejectsMalformedInput) {
    const char* bad[] = {
        "\x80",             // stray continuation
        "\xC3",             // truncated
        "\xE2\x82",         // truncated
        "\xC0\xAF",         // overlong '/'
        "\xE0\x80\xAF",     // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xED\xA0\x80",     // surrogate U+D800
        "\xED\xBF\xBF",     // surrogate U+DFFF
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xFF",
        "ok\xC3(",
    };
    for (const char* s : bad) {
        // Caught by hand because the message text is checked as well as the type.
        try {
            Utils::toUNICODE(s);
            ADD_FAILURE() << "accepted malformed input";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), "bad conversion");
        }
    }
    // Each row is one bad unit and its terminator. The value 0x110000 needs a wchar_t wider than
    // 16 bits; cut to 16 it would be an empty string.
    const wchar_t badWide[][2] = {
        {static_cast<wchar_t>(0xD800), 0}, {static_cast<wchar_t>(0xDFFF), 0}, {static_cast<wchar_t>(0x110000), 0}};
    for (const auto& s : badWide)
        EXPECT_THROW(Utils::toUTF8(s), std::range_error);
}

} // namespace
