#pragma once

// A scratch folder in which the tool runs, and what its last run printed.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "ToolRun.h"

namespace tooltest {

class ToolTest : public ::testing::Test {
protected:
    QuorvelTest::ScratchFolder folder{"sbm-tool"};
    ToolRun last;
    std::string out, err; // of the last run

    std::string Path(const std::string& name) const { return folder.File(name); }

    // Runs the tool in the scratch folder; the exit status, or -1 when a
    // signal ended it.
    int Run(const std::vector<std::string>& arguments, ToolSetup setup = {}) {
        setup.folder = folder.path.string();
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

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace tooltest
