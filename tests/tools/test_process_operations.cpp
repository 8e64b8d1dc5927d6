// The normal and triangulation operations of `sbm process`, and Ctrl-C.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class SbmProcess : public ::testing::Test {
protected:
    fs::path folder;
    std::string err;

    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sbm-process-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the tool in the scratch folder. With interrupted, a Ctrl-C is
    // already waiting when the tool starts: the child blocks SIGINT, sends it
    // to itself and then becomes the tool, which inherits the pending signal.
    int Run(std::vector<std::string> arguments, bool interrupted = false) {
        arguments.insert(arguments.begin(), SBM_TOOL_PATH);
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string in = "/dev/null", out = Path("stdout.txt"), errors = Path("stderr.txt");

        const pid_t pid = ::fork();
        if (pid == 0) {
            sigset_t mask;
            sigemptyset(&mask);
            if (interrupted) sigaddset(&mask, SIGINT);
            ::sigprocmask(SIG_SETMASK, &mask, nullptr);
            if (interrupted) ::raise(SIGINT);
            const int fds[3] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                                ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
            for (int k = 0; k < 3; ++k)
                ::dup2(fds[k], k);
            if (::chdir(folder.c_str()) == 0) ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid < 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        err = Slurp(errors);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    nlohmann::json Counts(const std::string& file) {
        EXPECT_EQ(Run({"info", "--json", file}), 0) << err;
        return nlohmann::json::parse(Slurp(Path("stdout.txt")))["files"][0]["meshes"][0]["counts"];
    }
};

TEST_F(SbmProcess, NormalsAndTriangulation) {
    ASSERT_EQ(Run({"generate", "cube", "c.sbm", "--no-normals"}), 0) << err;
    const nlohmann::json before = Counts("c.sbm");
    ASSERT_EQ(before["normals"], 0);

    ASSERT_EQ(Run({"process", "c.sbm", "smooth.sbm", "--smooth-normals"}), 0) << err;
    nlohmann::json counts = Counts("smooth.sbm");
    EXPECT_EQ(counts["normals"], before["positions"]);

    ASSERT_EQ(Run({"process", "c.sbm", "hard.sbm", "--hard-normals", "--scale", "2"}), 0) << err;
    counts = Counts("hard.sbm");
    EXPECT_EQ(counts["normals"], before["positionFaces"]);
    EXPECT_EQ(counts["normalFaces"], before["positionFaces"]);

    // A file holds triangles only, so triangulating changes nothing.
    ASSERT_EQ(Run({"process", "smooth.sbm", "tri.sbm", "--triangulate"}), 0) << err;
    EXPECT_EQ(Slurp(Path("tri.sbm")), Slurp(Path("smooth.sbm")));

    EXPECT_EQ(Run({"process", "c.sbm", "x.sbm", "--smooth-normals", "--hard-normals"}), 2);
    EXPECT_FALSE(fs::exists(Path("x.sbm")));
}

TEST_F(SbmProcess, CtrlCStopsWithoutWriting) {
    ASSERT_EQ(Run({"generate", "plane", "p.sbm", "--size", "20"}), 0) << err;
    std::ofstream(Path("old.sbm")) << "kept";
    for (const char* operation : {"--smooth-normals", "--hard-normals", "--triangulate"}) {
        for (const char* output : {"new.sbm", "old.sbm"}) {
            EXPECT_EQ(Run({"process", "p.sbm", output, operation}, true), 1) << operation;
            EXPECT_EQ(err, "sbm: Aborted by user\n") << operation;
        }
        EXPECT_FALSE(fs::exists(Path("new.sbm"))) << operation;
        EXPECT_EQ(Slurp(Path("old.sbm")), "kept") << operation;
    }
    // Without Ctrl-C the same run writes its file.
    EXPECT_EQ(Run({"process", "p.sbm", "new.sbm", "--smooth-normals"}), 0) << err;
    EXPECT_TRUE(fs::exists(Path("new.sbm")));
}

} // namespace
