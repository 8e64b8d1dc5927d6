// The host's side of the process: a widget application (offscreen), message
// boxes recorded, and a documents folder of the test's own.
#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "WinApiTesting.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto docs = std::filesystem::temp_directory_path() / "quorvel-exporter-plugin-docs";
    std::filesystem::create_directories(docs / "Quorvel");
    setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
    QApplication app(argc, argv);
    winapi::RecordMessageBoxes(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
