#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "ScratchFolder.h"
#include "quorvel/SbmFiles.h"

namespace converttest {

// A scratch folder per test, the tool run inside it, and readers for what
// it wrote.
class ConvertFixture : public ::testing::Test {
protected:
    QuorvelTest::ScratchFolder folder{"sbm-convert"};
    std::string messages; // what the last run printed on standard error
    std::string output;   // and on standard output

    std::string At(const std::string& name) const { return folder.File(name); }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(At(name), std::ios::binary) << text; }

    std::string Read(const std::string& name) const {
        std::ifstream in(At(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The tool's exit status, or -1 when a signal ended it.
    int Sbm(const std::string& arguments) {
        const std::string command = "cd '" + folder.path.string() + "' && '" SBM_TOOL_PATH "' " + arguments +
                                    " 2>messages.txt </dev/null >output.txt";
        const int status = std::system(command.c_str());
        messages = Read("messages.txt");
        output = Read("output.txt");
        std::filesystem::remove(At("messages.txt"));
        std::filesystem::remove(At("output.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The names in the folder, sorted, as one text ("a.obj b.sbm").
    std::string Listing() const {
        std::string text;
        for (const std::string& name : folder.Names()) text += (text.empty() ? "" : " ") + name;
        return text;
    }

    std::unique_ptr<QuorvelC_SDK_106::HostGeometry> ReadSbm(const std::string& name) const {
        auto geometry = std::make_unique<QuorvelC_SDK_106::HostGeometry>(nullptr, L"test");
        const std::string error = QuorvelC_SDK_106::ReadSbmFile(At(name), *geometry);
        EXPECT_EQ(error, "") << name;
        return geometry;
    }

    // The scene file as Assimp reads it, unchanged.
    const aiScene* ReadScene(const std::string& name) {
        const aiScene* scene = importer.ReadFile(At(name), 0);
        EXPECT_NE(scene, nullptr) << name << ": " << importer.GetErrorString();
        return scene;
    }

private:
    Assimp::Importer importer;
};

} // namespace converttest
