#include <gtest/gtest.h>

#include <thread>

#include "WinApiTesting.h"

namespace {

TEST(WinApi, MessageBoxesAreRecordedWithTheirKind) {
    winapi::RecordMessageBoxes(true);
    EXPECT_EQ(MessageBoxW(nullptr, L"Broken \u00e9", L"Error", MB_OK | MB_ICONERROR), IDOK);
    // Raised on another thread yet kept in the same list; joining first fixes its place as the
    // second box.
    std::thread([] { MessageBoxA(nullptr, "text", "Info", MB_OK); }).join();
    const auto boxes = winapi::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Broken \xc3\xa9");
    EXPECT_EQ(boxes[0].Buttons(), MB_OK);
    EXPECT_EQ(boxes[0].Icon(), MB_ICONERROR);
    EXPECT_EQ(boxes[1].caption, "Info");
    EXPECT_EQ(boxes[1].Icon(), 0u);
    // Taking the boxes also empties the list.
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
    winapi::RecordMessageBoxes(false);
}

TEST(WinApi, ProcessorFeatureCanBeForced) {
#if defined(__x86_64__)
    EXPECT_TRUE(IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE));
#endif
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, false);
    EXPECT_FALSE(IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE));
    // An empty optional lifts the override, so the real processor answers again.
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, std::nullopt);
#if defined(__x86_64__)
    EXPECT_TRUE(IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE));
#endif
    EXPECT_FALSE(IsProcessorFeaturePresent(12345));
}

TEST(WinApi, ComIsCountedPerThread) {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE still counts as an initialisation, so this thread stands at 2 and needs two matching
    // uninitialise calls.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    std::thread([] {
        EXPECT_EQ(winapi::ComInitCount(), 0);
        EXPECT_EQ(CoInitialize(nullptr), S_OK);
        CoUninitialize();
    }).join();
    EXPECT_EQ(winapi::ComInitCount(), 2);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many: ignored
    EXPECT_EQ(winapi::ComInitCount(), 0);
}

} // namespace
