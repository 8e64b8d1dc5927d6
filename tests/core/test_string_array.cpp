/*
 * Checks the host's string and array classes. The string holds wide and UTF-8 text that must agree
 * after every change, including a rejected one, and the array must cope with growth while it is
 * handed its own element. Both are also created on the heap and given up through their interfaces.
 */
#include <gtest/gtest.h>

#include "quorvel/HostArray.h"
#include "quorvel/HostString.h"

using namespace QuorvelC_SDK_106;

namespace {

TEST(HostStringText, KeepsBothFormsInStep) {
    HostString s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.SetUnicode(L"D\u00e9j\u00e0"));
    // Four characters but six bytes, as each accented letter takes two bytes in UTF-8.
    EXPECT_EQ(s.GetLength(), 4u);
    EXPECT_STREQ(s.GetUTF8(), "D\xC3\xA9j\xC3\xA0");
    EXPECT_TRUE(s.SetUTF8("\xE2\x82\xAC 5"));
    EXPECT_STREQ(s.GetUnicode(), L"\u20AC 5");
    // A null pointer counts as empty text and succeeds.
    EXPECT_TRUE(s.SetUTF8(nullptr));
    EXPECT_TRUE(s.IsEmpty());
    s.SetUnicode(L"x");
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s.GetUTF8(), "");
}

TEST(HostStringText, FailedSetKeepsTheOldText) {
    HostString s;
    ASSERT_TRUE(s.SetUnicode(L"old"));
    // A lead byte with nothing after it is malformed, and neither form may change.
    EXPECT_FALSE(s.SetUTF8("bad\xC3"));
    EXPECT_STREQ(s.GetUnicode(), L"old");
    EXPECT_STREQ(s.GetUTF8(), "old");
    const wchar_t surrogate[] = {L'n', static_cast<wchar_t>(0xD800), 0};
    EXPECT_FALSE(s.SetUnicode(surrogate));
    EXPECT_STREQ(s.GetUnicode(), L"old");
    EXPECT_STREQ(s.GetUTF8(), "old");
}

TEST(HostStringText, CaseMappingRederivesUtf8) {
    HostString s;
    s.SetUnicode(L"Mesh.SBM");
    EXPECT_EQ(s.ToLower(), &s);
    EXPECT_STREQ(s.GetUnicode(), L"mesh.sbm");
    EXPECT_STREQ(s.GetUTF8(), "mesh.sbm");
    s.ToUpper();
    EXPECT_STREQ(s.GetUTF8(), "MESH.SBM");
}

TEST(HostStringText, Utf8BytesWithoutTerminator) {
    HostString s;
    HostArray<unsigned char> bytes;
    EXPECT_TRUE(s.GetUTF8Bytes(&bytes));
    EXPECT_EQ(bytes.GetSize(), 0u);
    s.SetUnicode(L"\u00e9!");
    ASSERT_TRUE(s.GetUTF8Bytes(&bytes));
    // Two bytes for the accented letter and one for the exclamation mark; no terminator is
    // counted.
    ASSERT_EQ(bytes.GetSize(), 3u);
    EXPECT_EQ(*bytes.GetItem(0), 0xC3);
    EXPECT_EQ(*bytes.GetItem(1), 0xA9);
    EXPECT_EQ(*bytes.GetItem(2), '!');
}

TEST(HostByteArray, ResizeAddAndAliasing) {
    HostArray<unsigned char> a;
    EXPECT_TRUE(a.IsEmpty());
    ASSERT_TRUE(a.Resize(3));
    EXPECT_EQ(*a.GetItem(2), 0);
    a.SetItem(0, 42);
    // One element holding 42 remains, so 100 appends of it give 101 equal elements.
    a.Resize(1);
    // Append the array's own element while it has to grow.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(a.Add(*a.GetItem(0)));
    EXPECT_EQ(a.GetSize(), 101u);
    for (uint32 i = 0; i < a.GetSize(); ++i)
        ASSERT_EQ(*a.GetItem(i), 42);
    EXPECT_EQ(a.GetData(), a.GetItem(0));
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(HostByteArray, ReleaseDestroysHeapObjects) {
    // Held through the interface pointer, so Release alone has to end the object's life.
    IArray<unsigned char>* bytes = new HostArray<unsigned char>();
    bytes->Add(1);
    bytes->Release(); // the leak checker of the sanitizer build watches this
    IString* text = new HostString();
    text->SetUnicode(L"x");
    text->Release();
}

} // namespace
