// The operations of `sbm process`, and Ctrl-C.
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ToolTest.h"

#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace QuorvelC_SDK_106;

class SbmProcess : public tooltest::ToolTest {
protected:
    nlohmann::json Counts(const std::string& file) {
        EXPECT_EQ(Run({"info", "--json", file}), 0) << err;
        return nlohmann::json::parse(out)["files"][0]["meshes"][0]["counts"];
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

// Tangents come after the normal operations (binormal = ±(n × t) with the
// normal the file ends up with), a mesh without normals gets averaged ones
// first, and a mesh without UVs is left alone with a warning.
TEST_F(SbmProcess, TangentsFollowTheNormalsAndSkipMeshesWithoutUVs) {
    ASSERT_EQ(Run({"generate", "sphere", "s.sbm", "--no-normals", "--size", "8"}), 0) << err;
    {
        HostGeometry geometry(nullptr, L"in");
        ASSERT_EQ(ReadSbmFile(Path("s.sbm"), geometry), "");
        IPolyMesh& bare = *geometry.AddPolyMesh();
        bare.SetName(L"bare");
        for (const Vector& p : {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)})
            bare.AddPosition(p);
        IPolyMesh::Face face;
        face.SetIndex(1, 1);
        face.SetIndex(2, 2);
        bare.AddPositionFace(face);
        ASSERT_EQ(WriteSbmFile(Path("two.sbm"), geometry), "");
    }

    ASSERT_EQ(Run({"process", "two.sbm", "smooth.sbm", "--tangents"}), 0) << err;
    EXPECT_NE(err.find("sbm: warning: mesh \"bare\""), std::string::npos) << err;
    ASSERT_EQ(Run({"process", "two.sbm", "hard.sbm", "--tangents", "--hard-normals"}), 0) << err;
    ASSERT_EQ(Run({"process", "two.sbm", "sized.sbm", "--store-magnitudes", "--tangents"}), 0) << err;

    for (const char* file : {"smooth.sbm", "hard.sbm", "sized.sbm"}) {
        HostGeometry out(nullptr, L"out");
        ASSERT_EQ(ReadSbmFile(Path(file), out), "") << file;
        ASSERT_EQ(out.GetNumPolyMeshes(), 2u) << file;
        const IPolyMesh& bare = *out.GetPolyMesh(1);
        EXPECT_EQ(bare.GetNumTangents() + bare.GetNumTangentFaces(), 0u) << file;
        // Skipped before anything is changed: only --hard-normals gives it normals.
        EXPECT_EQ(bare.GetNumNormals(), std::string(file) == "hard.sbm" ? 1u : 0u) << file;

        const IPolyMesh& m = *out.GetPolyMesh(0);
        ASSERT_GT(m.GetNumNormals(), 0u) << file;
        ASSERT_EQ(m.GetNumTangentFaces(), m.GetNumPositionFaces()) << file;
        int mismatched = 0, shortened = 0;
        for (uint32 f = 0; f < m.GetNumPositionFaces(); ++f)
            for (unsigned k = 0; k < 3; ++k) {
                const uint32 c = m.GetTangentFace(f)->GetIndex(k);
                const Vector& t = *m.GetTangent(c);
                const Vector& b = *m.GetBinormal(c);
                const uint32 ni = (m.GetNumNormalFaces() > 0 ? m.GetNormalFace(f) : m.GetPositionFace(f))->GetIndex(k);
                const Vector& n = *m.GetNormal(ni);
                const Vector cross(n.y * t.z - n.z * t.y, n.z * t.x - n.x * t.z, n.x * t.y - n.y * t.x);
                const bool same = (b.x == cross.x && b.y == cross.y && b.z == cross.z) ||
                                  (b.x == -cross.x && b.y == -cross.y && b.z == -cross.z);
                mismatched += same ? 0 : 1;
                shortened += std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z) < 0.99f ? 1 : 0;
            }
        if (std::string(file) == "sized.sbm") {
            EXPECT_GT(shortened, 0); // the magnitudes scale the basis instead
        } else {
            EXPECT_EQ(mismatched, 0) << file;
            EXPECT_EQ(shortened, 0) << file;
        }
    }

    // Progress names the mesh, escaped like every name shown on a terminal.
    ASSERT_EQ(Run({"generate", "plane", "n.sbm", "--size", "2", "--name", "a\x1b[2Jb"}), 0) << err;
    tooltest::ToolSetup terminal;
    terminal.terminal = true;
    ASSERT_EQ(Run({"process", "n.sbm", "n.sbm", "--tangents"}, terminal), 0) << err;
    EXPECT_NE(err.find("tangent basis for mesh a\\x1b[2Jb"), std::string::npos) << err;
    EXPECT_EQ(err.find("\x1b[2J"), std::string::npos) << err;

    EXPECT_EQ(Run({"process", "two.sbm", "x.sbm", "--store-magnitudes"}), 2);
    EXPECT_FALSE(fs::exists(Path("x.sbm")));
}

// Ctrl-C, SIGTERM and SIGHUP all ask the tool to stop. One that is already
// waiting when the tool starts (the signal blocked, then sent) stops it
// before it writes anything.
TEST_F(SbmProcess, AStopBeforeWritingWritesNothing) {
    ASSERT_EQ(Run({"generate", "plane", "p.sbm", "--size", "20"}), 0) << err;
    std::ofstream(Path("old.sbm")) << "kept";
    const std::vector<std::vector<std::string>> commands = {
        {"process", "p.sbm", "new.sbm", "--smooth-normals"}, {"process", "p.sbm", "old.sbm", "--smooth-normals"},
        {"process", "p.sbm", "new.sbm", "--hard-normals"},   {"process", "p.sbm", "old.sbm", "--triangulate"},
        {"generate", "cube", "new.sbm"},                     {"generate", "cube", "old.sbm"},
    };
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        tooltest::ToolSetup stopped;
        stopped.pendingSignal = signal;
        for (const auto& command : commands) {
            EXPECT_EQ(Run(command, stopped), 1) << command[0] << " " << command[2] << " " << signal;
            EXPECT_EQ(err, "sbm: Aborted by user\n") << command[0] << " " << signal;
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old.sbm", "p.sbm"})) << command[0] << " " << signal;
            EXPECT_EQ(Slurp(Path("old.sbm")), "kept") << command[0] << " " << signal;
        }
    }
    // Without the signal the same run writes its file.
    EXPECT_EQ(Run({"process", "p.sbm", "new.sbm", "--smooth-normals"}), 0) << err;
    EXPECT_TRUE(fs::exists(Path("new.sbm")));
}

// A stop that arrives once the write has begun lets the write complete: the
// file is whole and no temporary file is left.
TEST_F(SbmProcess, AStopDuringTheWriteCompletesIt) {
    ASSERT_EQ(Run({"generate", "plane", "p.sbm", "--size", "20"}), 0) << err;
    ASSERT_EQ(Run({"process", "p.sbm", "smooth.sbm", "--smooth-normals"}), 0) << err;
    const struct {
        std::vector<std::string> command;
        const char* same; // the file the output must equal
    } cases[] = {
        {{"process", "p.sbm", "out.sbm", "--smooth-normals"}, "smooth.sbm"},
        {{"generate", "plane", "out.sbm", "--size", "20"}, "p.sbm"},
    };
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto& c : cases) {
            std::ofstream(Path("out.sbm")) << "old";
            tooltest::ToolSetup setup;
            setup.terminal = true;
            setup.signalAtMarker = signal;
            setup.marker = "Writting SBM file";
            EXPECT_EQ(Run(c.command, setup), 0) << c.command[0] << " " << signal << err;
            EXPECT_TRUE(last.markerSeen) << c.command[0] << " " << signal;
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"out.sbm", "p.sbm", "smooth.sbm"}))
                << c.command[0] << signal;
            EXPECT_EQ(Slurp(Path("out.sbm")), Slurp(Path(c.same))) << c.command[0] << " " << signal;
        }
    }
}

// A stop that arrives while an operation runs ends it at its next progress
// report: the signal comes while the tool writes the operation's first
// report, so the rest of the operation, and the next one, never show.
TEST_F(SbmProcess, AStopDuringAnOperationEndsItWithoutWriting) {
    ASSERT_EQ(Run({"generate", "sphere", "s.sbm", "--no-normals", "--size", "8"}), 0) << err;
    const struct {
        const char* operation;
        const char* never; // progress text that would come later
    } cases[] = {
        {"--smooth-normals", "(normalizing)"},
        {"--tangents", "mikktspace"}, // normals are averaged first
    };
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto& c : cases) {
            tooltest::ToolSetup setup;
            setup.terminal = true;
            setup.signalAtMarker = signal;
            setup.marker = "Averaging vertex normals...";
            EXPECT_EQ(Run({"process", "s.sbm", "out.sbm", c.operation}, setup), 1) << c.operation << signal;
            EXPECT_TRUE(last.markerSeen) << c.operation << signal;
            EXPECT_NE(err.find("sbm: Aborted by user\n"), std::string::npos) << c.operation << signal << err;
            EXPECT_EQ(err.find(c.never), std::string::npos) << c.operation << signal << err;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"s.sbm"}) << c.operation << signal;
        }
    }
}

} // namespace
