// The test program's main: one QApplication on the main thread (offscreen
// unless a platform is chosen), then every test.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "WinApiTesting.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    winapi::RecordMessageBoxes(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
