// Faults around the command-line programs, which share their start-up and
// message code: lost standard output, closed descriptors, stop signals
// before and during the work, a file-size limit, and names from files that
// hold terminal commands. One table of program x fault.
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ToolRun;
using tooltest::ToolSetup;

enum class Program { kMaxhost, kSbm };

enum class Fault {
    kFullOutput,    // standard output is /dev/full
    kClosedOutput,  // no standard output at all
    kPendingSignal, // a stop signal waiting when the program starts
    kSignalAtText,  // a stop signal while the program writes `marker` to its terminal
    kFileSizeLimit, // RLIMIT_FSIZE below the size of the file written
};

// A name from a file that would clear and recolour a terminal, ring its
// bell and overwrite the line; and what the text listing shows instead.
const std::string kHostileName = "m\x1b[2J\x1b[31m\x07x\ry";
const std::string kShownName = "m\\x1b[2J\\x1b[31m\\x07x\\ry";

// An OBJ scene of `count` one-triangle objects n0, n1, ...
std::string Triangles(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(i);
        text += "o n" + x + "\nv " + x + " 0 0\nv " + x + " 1 0\nv " + x + " 0 1\nf -3 -2 -1\n";
    }
    return text;
}

class ProgramFaults : public ::testing::Test {
protected:
    QuorvelTest::ScratchFolder folder{"program-faults"};
    std::vector<std::string> inputs;

    void SetUp() override {
        maxhost_test::WriteText(folder.File("scene.obj"), Triangles(200));
        ASSERT_EQ(Run(Program::kSbm, {"generate", "sphere", "big.sbm", "--size", "40"}).status, 0);
        ASSERT_EQ(Run(Program::kSbm, {"generate", "cube", "name.sbm", "--size", "1", "--name", kHostileName}).status, 0);
        inputs = folder.Names();
    }

    ToolRun Run(Program program, const std::vector<std::string>& arguments, ToolSetup setup = {}) const {
        setup.folder = folder.path.string();
        setup.environment = {"QUORVEL_MAX_PLUGINS=" MAXHOST_PLUGINS "/", "QT_QPA_PLATFORM=offscreen"};
        return tooltest::RunProgram(program == Program::kSbm ? SBM_TOOL_PATH : MAXHOST_PROGRAM, arguments, setup);
    }
};

struct FaultCase {
    Program program;
    std::vector<std::string> arguments;
    Fault fault;
    int status;
    std::string message;              // the start of a line the program must print on standard error
    std::vector<std::string> written; // files the run leaves beside the inputs
    std::string marker = {};          // kSignalAtText: the text the signal comes with
};

std::string Describe(const FaultCase& c, int signal) {
    std::string text = c.program == Program::kSbm ? "sbm" : "maxhost";
    for (const std::string& a : c.arguments) text += " " + a;
    return text + " (fault " + std::to_string(int(c.fault)) + ", signal " + std::to_string(signal) + ")";
}

TEST_F(ProgramFaults, EachFaultIsAClearFailureAndLeavesNothingBehind) {
    using enum Fault;
    const std::string lostOutput = "cannot write to standard output";
    const std::string aborted = "Aborted by user";
    const FaultCase cases[] = {
        // What is printed must arrive: a full disk or no standard output at
        // all fails the run (a file written meanwhile stays written).
        {Program::kMaxhost, {"scene", "scene.obj"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"scene", "--json", "scene.obj"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"plugins"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"plugins", "--json"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"import", "name.sbm"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm"}, kFullOutput, 1, lostOutput, {"out.sbm"}},
        {Program::kMaxhost, {"--version"}, kFullOutput, 1, lostOutput, {}},
        {Program::kSbm, {"info", "big.sbm"}, kFullOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"scene", "--json", "scene.obj"}, kClosedOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"plugins"}, kClosedOutput, 1, lostOutput, {}},
        {Program::kMaxhost, {"import", "name.sbm", "--save", "out.obj"}, kClosedOutput, 1, lostOutput, {"out.obj"}},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm"}, kClosedOutput, 1, lostOutput, {"out.sbm"}},
        {Program::kSbm, {"info", "--json", "big.sbm"}, kClosedOutput, 1, lostOutput, {}},
        // A stop asked for before the work begins: nothing is written.
        {Program::kMaxhost, {"scene", "scene.obj", "--save", "out.glb"}, kPendingSignal, 1, aborted, {}},
        {Program::kMaxhost, {"import", "big.sbm", "--save", "out.glb"}, kPendingSignal, 1, aborted, {}},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm"}, kPendingSignal, 1, aborted, {}},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm", "--nodes", "n7"}, kPendingSignal, 1, aborted, {}},
        {Program::kSbm, {"process", "big.sbm", "out.sbm", "--smooth-normals"}, kPendingSignal, 1, aborted, {}},
        // A stop during the work: the reading, the import and the export
        // (as the user's cancel, in the export's dialog) end without writing.
        {Program::kMaxhost, {"scene", "scene.obj", "--save", "out.glb"}, kSignalAtText, 1, aborted, {}, "maxhost: reading"},
        {Program::kMaxhost, {"scene", "scene.obj", "--save", "out.glb"}, kSignalAtText, 1, aborted, {}, "maxhost: writing"},
        {Program::kMaxhost, {"import", "big.sbm", "--save", "out.glb"}, kSignalAtText, 1, aborted, {}, "Creating object"},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm", "--normals"}, kSignalAtText, 1, aborted, {},
         "maxhost: exporting"},
        // Beyond the file-size limit a write fails cleanly instead of
        // killing the program, and no temporary file or folder is left.
        {Program::kMaxhost, {"scene", "scene.obj", "--save", "out.glb"}, kFileSizeLimit, 1, "", {}},
        {Program::kMaxhost, {"import", "big.sbm", "--save", "out.glb"}, kFileSizeLimit, 1, "", {}},
        {Program::kMaxhost, {"export", "scene.obj", "out.sbm", "--normals"}, kFileSizeLimit, 1, "", {}},
        {Program::kSbm, {"process", "big.sbm", "out.sbm", "--smooth-normals"}, kFileSizeLimit, 1, "", {}},
    };
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int next = 0;
    for (const FaultCase& c : cases) {
        const bool eachSignal = c.fault == kPendingSignal;
        for (int s = 0; s < (eachSignal ? 3 : 1); ++s) {
            const int signal = eachSignal ? signals[s] : signals[next++ % 3];
            const std::string what = Describe(c, signal);
            ToolSetup setup;
            switch (c.fault) {
            case kFullOutput: setup.output = "/dev/full"; break;
            case kClosedOutput: setup.closeOutput = true; break;
            case kPendingSignal: setup.pendingSignal = signal; break;
            case kSignalAtText:
                setup.terminal = true;
                setup.signalAtMarker = signal;
                setup.marker = c.marker;
                break;
            case kFileSizeLimit: setup.fileSizeLimit = 4096; break;
            }
            const ToolRun run = Run(c.program, c.arguments, setup);
            EXPECT_EQ(run.status, c.status) << what << ": signal " << run.signal << "\n" << run.err;
            if (c.fault == kSignalAtText) {
                EXPECT_TRUE(run.markerSeen) << what << "\n" << run.err;
            }
            const std::string program = c.program == Program::kSbm ? "sbm: " : "maxhost: ";
            if (!c.message.empty())
                EXPECT_NE(run.err.find(program + c.message), std::string::npos)
                    << what << "\n" << run.err;
            else
                EXPECT_NE(run.err.find(program), std::string::npos) << what << "\n" << run.err;
            std::vector<std::string> names = inputs;
            names.insert(names.end(), c.written.begin(), c.written.end());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(folder.Names(), names) << what;
            // With no standard output, no file the program opened took its
            // place: what it printed is in none of them.
            for (const std::string& name : c.written) {
                EXPECT_EQ(maxhost_test::ReadText(folder.File(name)).find("nodes"), std::string::npos) << what;
                fs::remove(folder.File(name));
            }
        }
    }
}

// Names from files reach neither standard output nor the terminal as they
// are: the text listing, progress, messages and the export's log show them
// in their escaped form; JSON keeps them exact, in its own escapes.
TEST_F(ProgramFaults, NamesFromFilesAreShownEscaped) {
    const auto noControls = [](const std::string& text) {
        for (const char c : {'\x1b', '\x07', '\r'})
            if (text.find(c) != std::string::npos) return false;
        return true;
    };
    maxhost_test::WriteText(folder.File("names.obj"), "o " + kHostileName + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // An OBJ name ends at the carriage return.
    const std::size_t objName = kHostileName.find('\r'), objShown = kShownName.find("\\r");
    const struct {
        std::vector<std::string> command;
        std::string name, shown;
    } inputs[] = {
        {{"import", "name.sbm"}, kHostileName, kShownName},
        {{"scene", "names.obj"}, kHostileName.substr(0, objName), kShownName.substr(0, objShown)},
    };
    for (const auto& input : inputs) {
        const std::string what = input.command[1];
        ToolRun run = Run(Program::kMaxhost, input.command);
        ASSERT_EQ(run.status, 0) << what << run.err;
        EXPECT_TRUE(noControls(run.out)) << what << ": " << run.out;
        EXPECT_NE(run.out.find("  " + input.shown + ": mesh"), std::string::npos) << what << ": " << run.out;

        std::vector<std::string> json = input.command;
        json.push_back("--json");
        run = Run(Program::kMaxhost, json);
        ASSERT_EQ(run.status, 0) << what << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out)["nodes"][0]["name"], input.name) << what;
    }
    // With a terminal for progress the commands' own line control is all
    // that reaches it.
    ToolSetup terminal;
    terminal.terminal = true;
    ToolRun run = Run(Program::kMaxhost, {"import", "name.sbm", "--save", "out.glb"}, terminal);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("\r\x1b[K"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\x1b[2J"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;

    // A target whose name holds the same commands: the export's log and its
    // messages show it escaped.
    run = Run(Program::kMaxhost, {"export", "names.obj", kHostileName + ".sbm"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(noControls(run.out + run.err)) << run.out << run.err;
    EXPECT_NE(run.out.find(kShownName.substr(0, kShownName.find("\\r"))), std::string::npos) << run.out;
    run = Run(Program::kMaxhost, {"scene", "missing" + kHostileName + ".obj"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(noControls(run.err)) << run.err;
    EXPECT_NE(run.err.find("missing" + kShownName + ".obj"), std::string::npos) << run.err;
}

} // namespace
