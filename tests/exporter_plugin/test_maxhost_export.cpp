// maxhost export as a user runs it: options, presets, nodes, selection, a
// cage from a file, exit statuses and the picture of the dialog.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

namespace {

namespace fs = std::filesystem;

// Two quads' worth of geometry in one OBJ file: "Left" (two triangles) and
// "Right" (one), both with UVs.
constexpr const char* kScene = R"(o Left
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1/1 2/2 3/3
f 1/1 3/3 4/4
o Right
v 2 0 0
v 3 0 0
v 3 1 0
f 5/1 6/2 7/3
)";

// "Left" pushed out along z, same topology: its cage.
constexpr const char* kCage = R"(o Cage
v 0 0 0.1
v 1 0 0.1
v 1 1 0.1
v 0 1 0.1
f 1 2 3
f 1 3 4
)";

// Runs the maxhost program as a separate process through the shell and judges it from outside, by
// its exit status, what it printed and the file it wrote. SetUp writes the scene and its cage as
// OBJ files into a folder named after the test; Maxhost() runs one export there and Read() counts
// what came out. The printed text goes to two fixed files that the next run overwrites, so
// Output() speaks of the latest run and must be read before another one starts.
struct MaxhostExport : ::testing::Test {
    fs::path folder;
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("maxhost_export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "scene.obj") << kScene;
        std::ofstream(folder / "cage.obj") << kCage;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The exit status of maxhost with these arguments; Output() is what it
    // printed, standard output first.
    int Maxhost(const std::string& arguments) const {
        // The macros must be string literals, as they are joined to their neighbours at compile
        // time. The shell splits the arguments at spaces, which lets one string carry several
        // options.
        const std::string command = "QUORVEL_MAX_PLUGINS=" MAXHOST_PLUGINS " QT_QPA_PLATFORM=offscreen " MAXHOST_PROGRAM
                                    " -q export " + arguments + " >" + (folder / "out.txt").string() + " 2>" + (folder / "err.txt").string();
        const int status = std::system(command.c_str());
        // system() returns a wait status, and the exit code in it is meaningful only after a
        // normal exit. Otherwise -1 is returned, which matches none of the statuses the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return Text("out.txt") + Text("err.txt"); }
    // A file that cannot be opened reads as empty text.
    std::string Text(const char* name) const {
        std::ifstream in(folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
};

// meshes starts at -1 so that an unreadable file differs from one with no meshes; the other counts
// are sums and start at 0.
struct Counts {
    int meshes = -1, normals = 0, uvs = 0, tangents = 0, cageFaces = 0;
};

// Adds up the counts over the meshes of the file. On a read error the counts come back as they
// started, with meshes at -1.
Counts Read(const std::string& file) {
    QuorvelC_SDK_106::HostGeometry geometry(nullptr, L"read");
    Counts counts;
    if (!QuorvelC_SDK_106::ReadSbmFile(file, geometry).empty()) return counts;
    counts.meshes = static_cast<int>(geometry.GetNumPolyMeshes());
    for (QuorvelC_SDK_106::uint32 m = 0; m < geometry.GetNumPolyMeshes(); ++m) {
        auto* mesh = geometry.GetPolyMesh(m);
        counts.normals += static_cast<int>(mesh->GetNumNormals());
        counts.uvs += static_cast<int>(mesh->GetNumUVs());
        counts.tangents += static_cast<int>(mesh->GetNumTangents());
        counts.cageFaces += static_cast<int>(mesh->GetNumCageFaces());
    }
    return counts;
}

TEST_F(MaxhostExport, OptionsPresetsNodesAndSelection) {
    struct Case {
        const char* arguments;
        int meshes;
        bool normals, uvs, tangents;
    };
    // The scene has two nodes, so 2 means the whole scene, and 1 that --nodes or --selected-only
    // narrowed it. The low preset brings normals, UVs and tangents together; the high one brings
    // normals alone.
    const Case cases[] = {
        {"--normals", 2, true, false, false},
        {"--uvs", 2, false, true, false},
        {"--preset low", 2, true, true, true},
        {"--preset high", 2, true, false, false},
        {"--nodes Right --uvs", 1, false, true, false},
        {"--select Left --selected-only --normals", 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Without this a case that wrote nothing could pass on the file of the case before.
        fs::remove(Path("out.sbm"));
        ASSERT_EQ(Maxhost(Path("scene.obj") + " " + Path("out.sbm") + " " + c.arguments), 0) << Output();
        EXPECT_EQ(Output().rfind("- Meshes will be exported to " + Path("out.sbm") + "\n", 0), 0u) << Output();
        const Counts counts = Read(Path("out.sbm"));
        EXPECT_EQ(counts.meshes, c.meshes);
        // Only presence is compared, since the exact number is not what the options decide.
        EXPECT_EQ(counts.normals > 0, c.normals);
        EXPECT_EQ(counts.uvs > 0, c.uvs);
        EXPECT_EQ(counts.tangents > 0, c.tangents);
        EXPECT_EQ(counts.cageFaces, 0);
    }
}

TEST_F(MaxhostExport, CageFromAFile) {
    ASSERT_EQ(Maxhost(Path("scene.obj") + " " + Path("out.sbm") + " --cage --nodes Left --cage-from Left=" +
                      Path("cage.obj")),
              0)
        << Output();
    // The cage of "Left" is a quad cut into two triangles like the node itself, hence 2 faces.
    EXPECT_EQ(Read(Path("out.sbm")).cageFaces, 2);
    // A cage of other vertices or faces is left out with a warning, and the
    // node is exported without it: one of another size, and one of the same
    // counts whose faces are cut along the other diagonal.
    std::ofstream(folder / "crossed.obj") << "o Cage\nv 0 0 0.1\nv 1 0 0.1\nv 1 1 0.1\nv 0 1 0.1\nf 1 2 4\nf 2 3 4\n";
    const struct {
        std::string node, cage, reason;
    } mismatches[] = {
        {"Right", "cage.obj", "it has 4 vertices and 2 faces against 3 and 1"},
        {"Left", "crossed.obj", "face 1 has other corners (vertex 1 where the mesh has 0)"},
    };
    for (const auto& m : mismatches) {
        SCOPED_TRACE(m.cage);
        fs::remove(Path("other.sbm"));
        // A cage that does not fit is no failure: the status stays 0 and the reason is given as a
        // warning.
        ASSERT_EQ(Maxhost(Path("scene.obj") + " " + Path("other.sbm") + " --cage --nodes " + m.node + " --cage-from " +
                          m.node + "=" + Path(m.cage.c_str())),
                  0)
            << Output();
        EXPECT_NE(Output().find("maxhost: warning: the cage of node \"" + m.node + "\" from " + Path(m.cage.c_str()) +
                                " does not match it (" + m.reason + "), so the node has no cage"),
                  std::string::npos)
            << Output();
        EXPECT_EQ(Read(Path("other.sbm")).cageFaces, 0);
    }
}

TEST_F(MaxhostExport, FailuresAndBadUsage) {
    struct Case {
        // The expected status tells the two kinds of failure apart: 2 where options are refused,
        // such as a preset combined with --uvs, an unknown preset or --screenshot without
        // --dialog, and 1 where the export fails or a value cannot be used, such as a --cage-from
        // without its "=".
        std::string arguments;
        int status;
        // An empty message is found in any output, so such a case checks the status alone.
        const char* message;
    };
    const Case cases[] = {
        {Path("scene.obj") + " " + Path("missing/out.sbm") + " --normals", 1, "Error: "},
        {Path("scene.obj") + " " + Path("out.sbm") + " --nodes Nobody", 1, "no node named Nobody"},
        {Path("nothing.obj") + " " + Path("out.sbm"), 1, ""},
        {Path("scene.obj") + " " + Path("out.sbm") + " --preset low --uvs", 2, ""},
        {Path("scene.obj") + " " + Path("out.sbm") + " --preset medium", 2, ""},
        {Path("scene.obj") + " " + Path("out.sbm") + " --screenshot x.png", 2, ""},
        {Path("scene.obj") + " " + Path("out.sbm") + " --cage-from Left", 1, "NODE=FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Maxhost(c.arguments), c.status) << Output();
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
        EXPECT_FALSE(fs::exists(Path("out.sbm")));
    }
}

TEST_F(MaxhostExport, ScreenshotOfTheDialogExportsNothing) {
    ASSERT_EQ(Maxhost(Path("scene.obj") + " " + Path("out.sbm") + " --dialog --screenshot " + Path("dialog.png")), 0)
        << Output();
    // file_size throws when the file is missing, which also fails the test; the bound rules out a
    // file with little more than a header.
    EXPECT_GT(fs::file_size(Path("dialog.png")), 1000u);
    std::ifstream png(Path("dialog.png"), std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with the byte 0x89 followed by these three letters, so the comparison
    // skips the first byte. The buffer starts zeroed, so a short read cannot match.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(fs::exists(Path("out.sbm")));
}

} // namespace
