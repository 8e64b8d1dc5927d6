#pragma once

// A scratch folder in which the tool runs, and what its last run printed.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolRun.h"

namespace tooltest {

class ToolTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    ToolRun last;
    std::string out, err; // of the last run

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sbm-tool-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // Runs the tool in the scratch folder; the exit status, or -1 when a
    // signal ended it.
    int Run(const std::vector<std::string>& arguments, ToolSetup setup = {}) {
        setup.folder = folder.string();
        last = RunTool(arguments, setup);
        out = last.out;
        err = last.err;
        return last.status;
    }

    // The same with the arguments split at spaces.
    int Run(const char* words, ToolSetup setup = {}) {
        std::vector<std::string> arguments;
        std::istringstream in(words);
        for (std::string w; in >> w;)
            arguments.push_back(w);
        return Run(arguments, std::move(setup));
    }

    // The names in the scratch folder, hidden ones included.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace tooltest
