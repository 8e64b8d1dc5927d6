// Meshes whose channels do not fit together: nothing out of range reaches the
// host, a broken channel is dropped, a mesh without sound faces is not built,
// and each problem is one line of the debug log.

#include "ImportTestSupport.h"

namespace importtest {
namespace {

struct Broken {
    const char* what;
    void (*breakIt)(MeshSpec&);
    const char* channel;  // the channel dropped, as the log line names it
};

const Broken kCases[] = {
    {"normal face index", [](MeshSpec& m) { m.normalFaces[1][2] = 4; }, "normals"},
    {"normal face index far out", [](MeshSpec& m) { m.normalFaces[0][0] = 0x7FFFFFFF; }, "normals"},
    {"fewer normal faces than position faces", [](MeshSpec& m) { m.normalFaces.pop_back(); }, "normals"},
    {"more normal faces than position faces", [](MeshSpec& m) { m.normalFaces.push_back(m.normalFaces[0]); }, "normals"},
    {"too few normals without normal faces",
     [](MeshSpec& m) {
         m.normalFaces.clear();
         m.normals.pop_back();
     },
     "normals"},
    {"fewer normal faces than position faces", [](MeshSpec& m) { m.normalFaces.pop_back(); }, "normals"},
    {"more normal faces than position faces", [](MeshSpec& m) { m.normalFaces.push_back(Tri{0, 1, 2}); }, "normals"},
    {"fewer colours than positions", [](MeshSpec& m) { m.colours.pop_back(); }, "vertex colours"},
    {"fewer UV faces than position faces", [](MeshSpec& m) { m.uvFaces.pop_back(); }, "UVs"},
    {"UV face index", [](MeshSpec& m) { m.uvFaces[0][1] = 4; }, "UVs"},
    {"too few UVs for the position faces without UV faces",
     [](MeshSpec& m) {
         m.uvFaces.clear();
         m.uvs.pop_back();
     },
     "UVs"},
};

TEST_F(ImportTest, ABrokenChannelIsDroppedAndLogged) {
    for (const Broken& c : kCases) {
        SCOPED_TRACE(c.what);
        maxhost::Core().Reset();
        fs::remove(folder / "Quorvel" / "Quorvel_debugLog.txt");
        MeshSpec mesh = Quad(L"Bad");
        c.breakIt(mesh);
        ASSERT_EQ(Import(Write({mesh, Quad(L"Good")})), 1);
        const auto nodes = Nodes();
        ASSERT_EQ(nodes.size(), 2u);
        Mesh& bad = MeshOf(nodes[0]);
        Mesh& good = MeshOf(nodes[1]);
        EXPECT_EQ(bad.getNumVerts(), 4);
        EXPECT_EQ(bad.getNumFaces(), 2);

        const std::string channel = c.channel;
        const bool normals = channel == "normals";
        const MeshNormalSpec& normalSet = *bad.GetSpecifiedNormals();
        EXPECT_EQ(normalSet.GetNumFaces(), bad.getNumFaces());
        // Dropped normals are averaged by the host: none explicit.
        EXPECT_EQ(normalSet.GetNormalExplicit(0), !normals);
        EXPECT_EQ(bad.mapSupport(0) != 0, channel != "vertex colours");
        EXPECT_EQ(bad.getNumTVerts(), channel == "UVs" ? 0 : 4);
        for (int f = 0; f < normalSet.GetNumFaces(); ++f)
            for (int j = 0; j < 3; ++j)
                EXPECT_LT(normalSet.GetNormalIndex(f, j), normalSet.GetNumNormals());

        // The other mesh is whole.
        EXPECT_TRUE(good.GetSpecifiedNormals()->GetNormalExplicit(0));
        EXPECT_TRUE(good.mapSupport(0));
        EXPECT_EQ(good.getNumTVerts(), 4);

        const auto log = LogLines();
        EXPECT_EQ(log.size(), 1u);
        if (!log.empty()) {
            EXPECT_EQ(log[0].rfind("Mesh \"Bad\": " + channel + " dropped", 0), 0u) << log[0];
        }
        EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
        EXPECT_EQ(maxhost::Core().ProgressResults(), std::vector<DWORD>{1});
    }
}

TEST_F(ImportTest, AMeshWithBrokenPositionFacesIsNotBuilt) {
    for (const uint32 index : {4u, 0x7FFFFFFFu}) {
        maxhost::Core().Reset();
        fs::remove(folder / "Quorvel" / "Quorvel_debugLog.txt");
        MeshSpec bad = Quad(L"Bad");
        bad.faces[1][1] = index;
        bad.normalFaces.clear();  // the position faces serve the normals too
        ASSERT_EQ(Import(Write({Quad(L"Before"), bad, Quad(L"After")})), 1);
        const auto nodes = Nodes();
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_STREQ(nodes[0]->GetName(), L"Before");
        EXPECT_STREQ(nodes[1]->GetName(), L"After");

        const auto log = LogLines();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("Mesh \"Bad\": not built: position faces", 0), 0u) << log[0];
        // The user is told, once, with the same text; the run itself succeeded.
        const auto boxes = winapi::TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].text, log[0]);
        EXPECT_EQ(maxhost::Core().RedrawCount(), 1);
        EXPECT_EQ(maxhost::Core().ProgressResults(), std::vector<DWORD>{1});
    }
}

} // namespace
} // namespace importtest
