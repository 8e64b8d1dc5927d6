// The maxhost program run as users run it: exit statuses, the plug-in list,
// scene files and the import command with fake import modules.
#include <cstdio>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SceneTestSupport.h"

using namespace maxhost_test;

namespace {

// A status of -1 means there is no exit code to report: the pipe could not be opened or the
// command did not exit normally. As no test expects -1, such a run fails its status check.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs maxhost with `arguments` (shell words) and the test plug-ins.
ProgramRun RunMaxhost(const std::string& arguments) {
    ScratchFolder folder;
    const std::string errPath = folder / "stderr";
    // The shell splits this line and nothing here is quoted, so a path with a space in it would
    // fall apart into two words. Standard error goes to a file of its own, which keeps the pipe to
    // pure standard output that can be parsed as JSON.
    const std::string command = std::string("QUORVEL_MAX_PLUGINS=") + MAXHOST_TEST_PLUGINS + " " + MAXHOST_PROGRAM + " " +
                                arguments + " 2>" + errPath;
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // Reads until the pipe ends, before pclose waits for the program; a program with more output
    // than the pipe holds would otherwise never finish.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    // pclose gives a wait status and not the exit code: on Linux an exit with 2 arrives as 512,
    // which WEXITSTATUS turns back into 2.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(errPath);
    return run;
}

TEST(MaxhostProgram, ExitStatuses) {
    ScratchFolder folder;
    const std::string broken = WriteText(folder / "broken.glb", "glTF not really");
    const std::string box = TestModel("3DS/cubes_with_alpha.3DS");
    MAXHOST_REQUIRE_MODEL(box, "3DS/cubes_with_alpha.3DS");
    // Status 0 is success or help, 2 a command line that cannot be understood, and 1 a well-formed
    // command whose work failed. In the rows with a folder, / binds tighter than +, so the path is
    // complete before it joins the command.
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"--help", 0},
        {"scene --help", 0},
        {"", 2},
        {"frobnicate", 2},
        {"scene", 2},
        {"scene " + box + " --no-such-option", 2},
        {"--host-version 2017 plugins", 2},
        {"scene " + box, 0},
        {"scene " + folder / "missing.obj", 1},
        {"scene " + broken, 1},
        {"scene " + box + " --save " + folder / "out.unknown", 1},
        {"import " + box, 1},  // no import plug-in for .3ds
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunMaxhost(c.arguments);
        EXPECT_EQ(run.status, c.status) << "maxhost " << c.arguments << "\n" << run.err;
        // rfind with position 0 matches at the very start only, so the message must be the first
        // thing on standard error.
        if (c.status == 1) {
            EXPECT_EQ(run.err.rfind("maxhost: ", 0), 0u) << run.err;
        }
    }
}

TEST(MaxhostProgram, ListsPluginsAndTheirClasses) {
    const ProgramRun run = RunMaxhost("plugins --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["hostVersion"], "0x52083400");
    // The count covers the whole plug-in path, so a module added there changes it here and in the
    // passed-over list below.
    ASSERT_EQ(json["modules"].size(), 3u);
    const auto& module = json["modules"][0];  // name order: maxhost_fake.dli first
    EXPECT_NE(module["path"].get<std::string>().find("maxhost_fake.dli"), std::string::npos);
    EXPECT_EQ(module["description"], "Fake import module");
    EXPECT_EQ(module["version"], "0x52083400");
    EXPECT_EQ(module["release"], "2019");
    ASSERT_EQ(module["classes"].size(), 1u);
    const auto& c = module["classes"][0];
    EXPECT_EQ(c["name"], "Fake importer");
    EXPECT_EQ(c["superClass"], "0x00000A10");
    // The second half of the id is the module's FAKE_BEHAVIOUR, so 0 shows that this is the build
    // that simply adds its node.
    EXPECT_EQ(c["classId"], nlohmann::json::array({"0x0000FA4E", "0x00000000"}));
    EXPECT_EQ(c["extensions"], nlohmann::json::array({"fake"}));
    EXPECT_EQ(c["longDescription"], "Fake scene files");
    EXPECT_EQ(c["versionNumber"], 123);

    EXPECT_TRUE(json["passedOver"].empty());

    // Built for 2019: an emulated 2018 host passes over every module, which
    // the listing shows; a message says so only when asked.
    const ProgramRun old = RunMaxhost("--host-version 2018 plugins --json");
    ASSERT_EQ(old.status, 0) << old.err;
    const auto oldJson = nlohmann::json::parse(old.out);
    EXPECT_TRUE(oldJson["modules"].empty());
    ASSERT_EQ(oldJson["passedOver"].size(), 3u);
    EXPECT_NE(oldJson["passedOver"][0].get<std::string>().find("built for the 2019 host"), std::string::npos);
    EXPECT_EQ(old.err, "");
    const ProgramRun verbose = RunMaxhost("--verbose --host-version 2018 plugins");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("maxhost: "), std::string::npos);
    EXPECT_NE(verbose.out.find("passed over: "), std::string::npos) << verbose.out;
}

TEST(MaxhostProgram, SceneCommandSummarisesAndSaves) {
    const std::string model = TestModel("3DS/cubes_with_alpha.3DS");
    MAXHOST_REQUIRE_MODEL(model, "3DS/cubes_with_alpha.3DS");
    ScratchFolder folder;
    const ProgramRun run = RunMaxhost("scene --json " + model + " --save " + folder / "cubes.glb");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    // Five cubes of 8 vertices and 12 faces each; the first is checked here in JSON, the fifth
    // below in the text listing of the saved copy.
    EXPECT_EQ(json["nodeCount"], 5);
    const auto& node = json["nodes"][0];
    EXPECT_EQ(node["name"], "Quader01");
    EXPECT_EQ(node["object"], "mesh");
    EXPECT_EQ(node["vertices"], 8);
    EXPECT_EQ(node["faces"], 12);
    EXPECT_EQ(node["mapChannels"], nlohmann::json::array({1}));
    EXPECT_EQ(node["smoothingGroups"], nlohmann::json::array({1, 2, 3}));
    EXPECT_EQ(node["hidden"], false);

    const ProgramRun back = RunMaxhost("scene " + folder / "cubes.glb");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("Quader05: mesh, 8 vertices, 12 faces, map channels 1"), std::string::npos) << back.out;
}

TEST(MaxhostProgram, ImportRunsThePluginForTheExtension) {
    ScratchFolder folder;
    // The capitals show that the extension is matched without regard to case. The file can be
    // empty because the fake DoImport ignores its path.
    const std::string input = WriteText(folder / "scene.FAKE", "");
    const ProgramRun run = RunMaxhost("import " + input + " --json --save " + folder / "scene.obj");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["nodeCount"], 1);
    EXPECT_EQ(json["nodes"][0]["name"], "prompting");  // the host's default: prompts not suppressed
    EXPECT_EQ(json["nodes"][0]["faces"], 1);
    EXPECT_NE(ReadText(folder / "scene.obj").find("\nf "), std::string::npos);

    // An error box, or nothing imported, fails the command and saves nothing.
    for (const char* extension : {"fakeerror", "fakeempty"}) {
        SCOPED_TRACE(extension);
        // DoImport returns 1 for these modules as well, so the host cannot go by its result: it
        // has to notice the box that was shown, or that no node was added.
        const std::string bad = WriteText(folder / (std::string("scene.") + extension), "");
        const std::string out = folder / (std::string(extension) + ".obj");
        const ProgramRun failed = RunMaxhost("import " + bad + " --save " + out);
        EXPECT_EQ(failed.status, 1);
        EXPECT_NE(failed.err.find("maxhost: "), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The host prints a message box as its caption, a colon and its text, here "Error" and "The
    // file is broken" from the fake module.
    EXPECT_NE(RunMaxhost("import " + folder / "scene.fakeerror").err.find("maxhost: Error: The file is broken"),
              std::string::npos);
}

} // namespace
