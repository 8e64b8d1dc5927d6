/*
 * Checks HostImage: creation, pixel access, copying, range queries, clamping, averaging and the
 * two normalizations. Small images are built from literal colours, changed in place, and read back
 * pixel by pixel. Both normalizations work in two passes, first searching for a maximum and then
 * adjusting row by row, and each pass reports progress to a callback. The last tests pin down that
 * sequence of reports and how much of the image has changed when the callback stops it.
 */
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgressLog.h"

#include "quorvel/HostImage.h"

using namespace QuorvelC_SDK_106;

namespace {

// An image of the given rows of pixels.
std::unique_ptr<HostImage> Make(const std::vector<std::vector<Color>>& pixels) {
    // The first row sets the width, so there must be at least one row and all rows should be
    // equally long. A shorter row would leave zeroed pixels at its end.
    auto image = std::make_unique<HostImage>();
    EXPECT_TRUE(image->Create(static_cast<uint32>(pixels.at(0).size()), static_cast<uint32>(pixels.size())));
    for (uint32 y = 0; y < pixels.size(); ++y)
        for (uint32 x = 0; x < pixels[y].size(); ++x)
            image->SetPixel(x, y, pixels[y][x]);
    return image;
}

// Copies the pixels row by row, left to right, so the result can serve as a snapshot while the
// image is changed.
std::vector<Color> Pixels(const basic_QV_image<Color>& image) {
    std::vector<Color> out;
    for (uint32 y = 0; y < image.GetHeight(); ++y)
        for (uint32 x = 0; x < image.GetWidth(); ++x)
            out.push_back(*image.GetPixel(x, y));
    return out;
}

// Compares with a tolerance of a few units in the last place, for values that come out of
// divisions. Pixels that must stay untouched are compared exactly instead.
void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

using Recorder = QuorvelTest::ProgressLog;

TEST(HostImage, CreateGivesZeroedAlignedRowsOrAnEmptyImage) {
    HostImage image;
    // A zero on either side still succeeds but gives 0 by 0: asking for 5 by 0 does not keep the
    // width of 5.
    for (auto [w, h] : {std::pair{0u, 5u}, {5u, 0u}, {0u, 0u}}) {
        EXPECT_TRUE(image.Create(w, h));
        EXPECT_EQ(image.GetWidth(), 0u);
        EXPECT_EQ(image.GetHeight(), 0u);
    }
    ASSERT_TRUE(image.Create(3, 2));
    // Fills the first image with non-zero values, so pixels surviving the second Create would show
    // up in the zero check.
    image.Fill(Color(1, 2, 3, 4));
    ASSERT_TRUE(image.Create(5, 3)); // the old pixels are gone
    EXPECT_EQ(image.GetWidth(), 5u);
    EXPECT_EQ(image.GetHeight(), 3u);
    // Every row has to start on a 16-byte boundary, not just the first one.
    for (uint32 y = 0; y < 3; ++y)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.GetPixel(0, y)) % 16, 0u);
    for (const Color& c : Pixels(image))
        EXPECT_EQ(c, Color(0, 0, 0, 0));
}

TEST(HostImage, PixelsAreAddressedByColumnThenRow) {
    HostImage image;
    ASSERT_TRUE(image.Create(3, 2));
    // Each pixel stores its own column and row as r and g, so swapped axes or a wrong row step
    // would be visible.
    for (uint32 y = 0; y < 2; ++y)
        for (uint32 x = 0; x < 3; ++x)
            image.SetPixel(x, y, Color(float(x), float(y), 0, 1));
    EXPECT_EQ(*image.GetPixel(2, 1), Color(2, 1, 0, 1));
    EXPECT_EQ(*image.GetPixel(0, 1), Color(0, 1, 0, 1));
    // The argument refers to memory that Fill is overwriting, so its value must survive the
    // writing.
    image.Fill(*image.GetPixel(2, 1)); // filling with one of its own pixels
    for (const Color& c : Pixels(image))
        EXPECT_EQ(c, Color(2, 1, 0, 1));
}

TEST(HostImage, CopyToRecreatesTheDestination) {
    const auto source = Make({{Color(1, 2, 3, 4), Color(5, 6, 7, 8)}, {Color(9, 0, 1, 2), Color(3, 4, 5, 6)}});
    HostImage destination;
    // Starts larger than the source, so the copy has to shrink it to 2 by 2 and not just write
    // into a corner.
    ASSERT_TRUE(destination.Create(7, 7));
    EXPECT_TRUE(source->CopyTo(destination));
    EXPECT_EQ(destination.GetWidth(), 2u);
    EXPECT_EQ(destination.GetHeight(), 2u);
    EXPECT_EQ(Pixels(destination), Pixels(*source));

    // Copying onto itself keeps the pixels.
    const auto self = Make({{Color(1, 2, 3, 4)}});
    EXPECT_TRUE(self->CopyTo(*self));
    EXPECT_EQ(*self->GetPixel(0, 0), Color(1, 2, 3, 4));
}

TEST(HostImage, CopyToReportsADestinationThatCannotBeCreated) {
    // A destination whose Create always fails. It counts SetPixel calls and has no pixels to point
    // to, so a copy that carried on after the refusal would be noticed.
    struct Refusing final : basic_QV_image<Color> {
        void Release() override {}
        uint32 GetWidth() const override { return 0; }
        uint32 GetHeight() const override { return 0; }
        Color& GetAverageColor(Color& out) const override { return out; }
        float NormalizeLuminance(float, float, IProgressCallback*) override { return 0; }
        void NormalizeMaxComponent(bool, IProgressCallback*) override {}
        void Fill(const Color&) override {}
        bool HasPartialAlpha() const override { return false; }
        bool HasOutOfRangeValues(bool) const override { return false; }
        void Clamp(float, float, bool) override {}
        bool CopyTo(basic_QV_image<Color>&) const override { return false; }
        Color* GetPixel(uint32, uint32) const override { return nullptr; }
        void SetPixel(uint32, uint32, const Color&) override { ++written; }
        bool Create(uint32, uint32) override { return false; }
        int written = 0;
    } destination;
    EXPECT_FALSE(Make({{Color(1, 1, 1, 1)}})->CopyTo(destination));
    EXPECT_EQ(destination.written, 0);
}

TEST(HostImage, RangeAndAlphaQueries) {
    struct Case {
        Color pixel;
        bool outOfRangeRgb, outOfRangeAll, partialAlpha;
    };
    // The range is 0 to 1 with both ends included; passing true leaves alpha out of the check.
    // Alpha is partial when its magnitude lies strictly between 0 and 1, so 0.5 and -0.5 count but
    // 2 and -1 do not.
    const Case cases[] = {
        {Color(0, 0.5f, 1, 1), false, false, false},
        {Color(0.5f, 0.5f, 0.5f, 2), false, true, false}, // alpha only counts when asked
        {Color(-0.0f, 0, 0, -0.0f), false, false, false}, // negative zero is in range
        {Color(-0.01f, 0, 0, 1), true, true, false},
        {Color(0, 1.01f, 0, 1), true, true, false},
        {Color(0, 0, 0, 0.5f), false, false, true},
        {Color(0, 0, 0, -0.5f), false, true, true},
        {Color(0, 0, 0, -1), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.r << " " << c.pixel.g << " " << c.pixel.b << " " << c.pixel.a);
        // The pixel of interest sits last, after an ordinary one.
        const auto image = Make({{Color(0.2f, 0.2f, 0.2f, 1)}, {c.pixel}});
        EXPECT_EQ(image->HasOutOfRangeValues(true), c.outOfRangeRgb);
        EXPECT_EQ(image->HasOutOfRangeValues(false), c.outOfRangeAll);
        EXPECT_EQ(image->HasPartialAlpha(), c.partialAlpha);
    }
    // With no pixels there is nothing to find, so each query answers false.
    const HostImage empty;
    EXPECT_FALSE(empty.HasOutOfRangeValues(false));
    EXPECT_FALSE(empty.HasPartialAlpha());
}

TEST(HostImage, ClampWithAndWithoutAlpha) {
    const auto image = Make({{Color(1.5f, -0.5f, 0.5f, 7)}});
    image->Clamp(0, 1, false);
    EXPECT_EQ(*image->GetPixel(0, 0), Color(1, 0, 0.5f, 7));
    // The pixel is set again because the first clamp already changed its colour; only then does
    // the second call show that alpha 7 becomes 1.
    image->SetPixel(0, 0, Color(1.5f, -0.5f, 0.5f, 7));
    image->Clamp(0, 1, true);
    EXPECT_EQ(*image->GetPixel(0, 0), Color(1, 0, 0.5f, 1));
    // On an empty image both calls must do nothing, and Fill must not bring any pixels into being.
    HostImage empty;
    empty.Clamp(0, 1, true);
    empty.Fill(Color(1, 1, 1, 1));
    EXPECT_EQ(empty.GetHeight(), 0u);
}

TEST(HostImage, AverageColorIsTheMeanOfAllPixels) {
    // Red sums to 1 + 1 + 4 = 6 over six pixels, giving 1; green and blue sum to 2 each and alpha
    // to 3, giving 0.5. Pixels with alpha 0 count as fully as the others.
    const auto image = Make({{Color(1, 0, 0, 1), Color(0, 1, 0, 1)},
                             {Color(0, 0, 1, 0), Color(1, 1, 1, 0)},
                             {Color(0, 0, 0, 0), Color(4, 0, 0, 1)}});
    // Starts at 9 so that a sum begun from the caller's old values would give a wrong mean.
    Color out(9, 9, 9, 9);
    EXPECT_EQ(&image->GetAverageColor(out), &out);
    ExpectNear(out, Color(1, 2.0f / 6, 2.0f / 6, 0.5f));
}

TEST(HostImage, NormalizeLuminanceRemapsOpaquePixelsAlphaIncluded) {
    struct Case {
        float high, low;
        Color opaque, expected;
    };
    // Each channel becomes value * (high - low) / maximum + low, alpha included. In the second
    // case the maximum is 0.5 and the factor (1 - 0.5) / 0.5 = 1, so 0.5 turns into 1 and alpha 1
    // into 1.5. In the third the maximum is 0.5 * 0.59 + 0.25 * 0.3 = 0.37.
    const Case cases[] = {
        {1, 0, Color(0.5f, 0.5f, 0.5f, 1), Color(1, 1, 1, 2)},
        {1, 0.5f, Color(0.5f, 0.5f, 0.5f, 1), Color(1, 1, 1, 1.5f)},
        {1, 0, Color(0.25f, 0.5f, 0, 1), Color(0.25f / 0.37f, 0.5f / 0.37f, 0, 1 / 0.37f)},
    };
    for (const Case& c : cases) {
        const Color transparent(3, 3, 3, 0);
        const auto image = Make({{c.opaque, transparent}});
        const float luminance = (c.opaque.g * 0.59f + c.opaque.r * 0.3f) + c.opaque.b * 0.11f;
        EXPECT_FLOAT_EQ(image->NormalizeLuminance(c.high, c.low, nullptr), luminance);
        ExpectNear(*image->GetPixel(0, 0), c.expected);
        EXPECT_EQ(*image->GetPixel(1, 0), transparent); // brighter, but not part of the opaque image
    }
    // The luminance found, 0.000001 * 0.3, is still returned although it is too small to divide
    // by. The bright pixel has alpha 0 and does not lift it.
    const auto dark = Make({{Color(5, 5, 5, 0), Color(0.000001f, 0, 0, 1)}});
    const std::vector<Color> before = Pixels(*dark);
    EXPECT_FLOAT_EQ(dark->NormalizeLuminance(1, 0, nullptr), 0.0000003f); // too dark: unchanged
    EXPECT_EQ(Pixels(*dark), before);
    // With no opaque pixel the maximum stays 0, and nothing is changed.
    const auto clear = Make({{Color(5, 5, 5, 0)}});
    EXPECT_EQ(clear->NormalizeLuminance(1, 0, nullptr), 0.0f);
    EXPECT_EQ(*clear->GetPixel(0, 0), Color(5, 5, 5, 0));
}

TEST(HostImage, NormalizeMaxComponentScalesOpaqueColour) {
    struct Case {
        Color pixel;
        bool encodeUnsigned;
        Color expected;
    };
    // Colours are divided by the largest magnitude and alpha is kept. With 0.5 as the largest,
    // -0.25 becomes -0.5; unsigned encoding then maps it by * 0.5 + 0.5 to 0.25. In the last case
    // -0.8 is the largest, so 0.1 becomes 0.125, and an alpha of 0.5 is enough to take part.
    const Case cases[] = {
        {Color(0.5f, -0.25f, 0.1f, 1), false, Color(1, -0.5f, 0.2f, 1)},
        {Color(0.5f, -0.25f, 0.1f, 1), true, Color(1, 0.25f, 0.6f, 1)},
        {Color(0.5f, 0.5f, 0.1f, 1), false, Color(1, 1, 0.2f, 1)},               // tie for the largest
        {Color(0.1f, -0.8f, 0.2f, 0.5f), false, Color(0.125f, -1, 0.25f, 0.5f)}, // largest by magnitude
    };
    for (const Case& c : cases) {
        const Color transparent(4, 4, 4, 0);
        const auto image = Make({{c.pixel}, {transparent}});
        image->NormalizeMaxComponent(c.encodeUnsigned, nullptr);
        ExpectNear(*image->GetPixel(0, 0), c.expected);
        EXPECT_EQ(*image->GetPixel(0, 1), transparent);
    }
    // Below the threshold the unsigned encoding is skipped as well; otherwise the zero channels
    // would have become 0.5.
    const auto tiny = Make({{Color(0.0000005f, 0, 0, 1)}});
    tiny->NormalizeMaxComponent(true, nullptr);
    EXPECT_EQ(*tiny->GetPixel(0, 0), Color(0.0000005f, 0, 0, 1));
}

// A column of opaque grey pixels, one per row.
std::unique_ptr<HostImage> Column(uint32 height) {
    auto image = std::make_unique<HostImage>();
    EXPECT_TRUE(image->Create(1, height));
    // Both normalizations turn this 0.5 into 1, so an adjusted row can be told from an untouched
    // one.
    image->Fill(Color(0.5f, 0.5f, 0.5f, 1));
    return image;
}

TEST(HostImage, NormalizationProgressTextsAndPercents) {
    struct Case {
        uint32 height;
        std::vector<int> searchPercents;
    };
    // Percentages are 100 * row / height rounded down. For 40 rows the search reports rows 0, 2, 4
    // and so on, so row 2 gives 5 and row 38 gives 95; for 7 rows, row 3 gives 42.
    const Case cases[] = {
        {40, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95}}, // every second row
        {7, {0, 14, 28, 42, 57, 71, 85}},                                                     // every row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        for (int which = 0; which < 2; ++which) {
            const std::wstring search =
                which == 0 ? L"Normalizing image, (searching max luminance)..." : L"Searching max RGB component...";
            const std::wstring adjust =
                which == 0 ? L"Normalizing image..." : L"Adjusting image with max RGB component...";
            const auto image = Column(c.height);
            Recorder recorder;
            if (which == 0)
                image->NormalizeLuminance(1, 0, &recorder);
            else
                image->NormalizeMaxComponent(false, &recorder);
            std::vector<Recorder::Report> expected;
            for (int percent : c.searchPercents)
                expected.push_back({search, percent});
            // The adjusting pass starts again at 0 and reports every row, however tall the image:
            // with 40 rows, row 1 gives 2. Neither pass reports 100.
            for (uint32 y = 0; y < c.height; ++y)
                expected.push_back({adjust, static_cast<int>(100 * y / c.height)});
            EXPECT_EQ(recorder.reports, expected);
        }
    }
}

TEST(HostImage, NormalizationsStopWhenTheCallbackRefuses) {
    const uint32 height = 40; // 20 search reports, then one per row
    // The recorder refuses either by its answer or by throwing, and both must end the work alike.
    // Nothing here catches, so an exception that got out of a normalization would fail the test.
    for (bool throwing : {false, true}) {
        SCOPED_TRACE(throwing);
        for (int which = 0; which < 2; ++which) {
            // Gives both normalizations one signature; -1 stands in for the missing result of
            // NormalizeMaxComponent and is not checked.
            auto run = [&](HostImage& image, Recorder& recorder) {
                if (which == 0) return image.NormalizeLuminance(1, 0, &recorder);
                image.NormalizeMaxComponent(false, &recorder);
                return -1.0f;
            };
            // Refused during the search: nothing changes.
            for (int refuseAt : {0, 7}) {
                const auto image = Column(height);
                Recorder recorder(refuseAt, throwing);
                const float result = run(*image, recorder);
                if (which == 0) {
                    EXPECT_EQ(result, 0.0f);
                }
                // Reports are numbered from 0 and the refused one is recorded too, so refusing at
                // 7 leaves 8; more would mean that the work went on.
                EXPECT_EQ(recorder.reports.size(), static_cast<std::size_t>(refuseAt + 1));
                for (const Color& c : Pixels(*image))
                    EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 1));
            }
            // Refused at the report of adjust row 3: rows 0-2 are done, the rest untouched.
            const auto image = Column(height);
            // The search uses reports 0 to 19, so adjust row y is report 20 + y and row 3 is
            // number 23, the 24th in all.
            Recorder recorder(20 + 3, throwing);
            const float result = run(*image, recorder);
            if (which == 0) {
                // A stopped run returns 0 even though the search had already found its maximum.
                EXPECT_EQ(result, 0.0f);
            }
            EXPECT_EQ(recorder.reports.size(), 24u);
            for (uint32 y = 0; y < height; ++y) {
                const float r = image->GetPixel(0, y)->r;
                // The report for a row comes before its pixels are changed, so row 3 is still
                // grey. Rows already adjusted are not rolled back, which means a stopped run can
                // leave the image partly normalized.
                if (y < 3) {
                    EXPECT_FLOAT_EQ(r, 1.0f) << y;
                } else {
                    EXPECT_EQ(r, 0.5f) << y;
                }
            }
        }
    }
}

} // namespace
