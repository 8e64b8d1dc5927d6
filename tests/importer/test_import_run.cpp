// Whole import runs: nodes, redraws, progress, failures and cancelling.

#include "ImportTestSupport.h"
#include "quorvel/sbm.h"

namespace importtest {
namespace {

using maxhost::ProgressEvent;

// Leaves out the start and end events, so that indices into the result count progress reports
// only.
std::vector<ProgressEvent> Updates() {
    std::vector<ProgressEvent> updates;
    for (const ProgressEvent& e : maxhost::Core().ProgressEvents())
        if (e.kind == ProgressEvent::Update) updates.push_back(e);
    return updates;
}

TEST_F(ImportTest, TwoMeshesGiveTwoNodesAndOneRedraw) {
    const std::string path = Write({Quad(L"First"), Quad(L"Default")});
    // Not zero, so that a redraw at the scene's current time can be told from one at a fixed time
    // 0.
    maxhost::Core().SetTime(160);
    EXPECT_EQ(Import(path), 1);

    const auto nodes = Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_STREQ(nodes[0]->GetName(), L"First");
    EXPECT_STREQ(nodes[1]->GetName(), L"Default");
    for (INode* node : nodes) {
        // The change of axes is made in the vertices, not by the node's transform.
        EXPECT_TRUE(node->GetNodeTM(0).IsIdentity());
        EXPECT_TRUE(MeshOf(node).GetStaticMesh());
    }
    const auto redraws = maxhost::Core().Redraws();
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_EQ(redraws[0].time, 160);
    EXPECT_EQ(redraws[0].flags, 8u);

    // One progress display, titled, with the bar, closed at the end; the run answered 1.
    const auto events = maxhost::Core().ProgressEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, ProgressEvent::Start);
    EXPECT_EQ(events.front().text, L"Quorvel SBM Importer");
    EXPECT_TRUE(events.front().flag);
    EXPECT_EQ(events.back().kind, ProgressEvent::End);
    EXPECT_FALSE(maxhost::Core().ProgressOpen());
    EXPECT_EQ(maxhost::Core().ProgressResults(), std::vector<DWORD>{1});
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
    // The run's triangulator rewrote its options file in the user folder.
    EXPECT_TRUE(fs::exists(folder / "Quorvel" / "DefaultTriangulator_Options.dat"));
}

// A file the reader refuses adds nothing and says why, once.
TEST_F(ImportTest, AFileTheReaderRefusesIsReportedOnce) {
    // The expected texts are taken from the reader's own table, so rewording a message does not
    // break the test.
    const MeshImporterExporter_sbm::Translations english("");
    const std::string good = Write({Quad()});
    std::string bytes;
    {
        // The inner scope closes the file once its bytes are in memory; the damaged variants are
        // cut from them.
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto writeBytes = [&](const std::string& name, const std::string& content) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before an import opens it.
        std::ofstream((folder / name).string(), std::ios::binary) << content;
        return (folder / name).string();
    };
    // Three ways to fail: no file, a file of full length with its first four bytes replaced, and
    // one cut to half its length.
    const struct {
        const char* what;
        std::string path;
        std::wstring textStart;
    } cases[] = {
        {"missing", (folder / "missing.sbm").string(), english.CannotAccessFile},
        {"foreign signature", writeBytes("foreign.sbm", "XYZW" + bytes.substr(4)), english.InvalidMagic},
        {"truncated", writeBytes("cut.sbm", bytes.substr(0, bytes.size() / 2)), L""},
    };
    for (const auto& c : cases) {
        maxhost::Core().Reset();
        // DoImport still answers 1; the failure shows in the progress result of 0 and in the
        // single message box.
        EXPECT_EQ(Import(c.path), 1) << c.what;
        EXPECT_TRUE(Nodes().empty()) << c.what;
        EXPECT_EQ(maxhost::Core().RedrawCount(), 0) << c.what;
        EXPECT_EQ(maxhost::Core().ProgressResults(), std::vector<DWORD>{0}) << c.what;
        const auto boxes = winapi::TakeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
        const std::wstring text = Utils::toUNICODE(boxes[0].text.c_str());
        EXPECT_FALSE(text.empty()) << c.what;
        // Only the beginning is compared, so a message may go on with further detail.
        EXPECT_EQ(text.rfind(c.textStart, 0), 0u) << c.what << ": " << boxes[0].text;
    }
}

// Tangents and binormals in the file leave no trace on the objects.
TEST_F(ImportTest, TangentsAreNotImported) {
    MeshSpec withTangents = Quad(L"T");
    // One per position, because Fill indexes the tangents with the position faces.
    withTangents.tangents = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(Import(Write({withTangents})), 1);
    // Imported into the same scene without a reset, which is why two nodes are expected below.
    EXPECT_EQ(Import(Write({Quad(L"Plain")}, "plain.sbm")), 1);
    const auto nodes = Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    Mesh& a = MeshOf(nodes[0]);
    Mesh& b = MeshOf(nodes[1]);
    // Channel 0 for the vertex colours and channel 1 for the UVs; tangents would have to show up
    // as a further one.
    EXPECT_EQ(a.getNumMaps(), 2);
    EXPECT_EQ(a.getNumMaps(), b.getNumMaps());
    // Has to hold before the loop, which uses the count of the first object to index both.
    ASSERT_EQ(a.GetSpecifiedNormals()->GetNumNormals(), b.GetSpecifiedNormals()->GetNumNormals());
    for (int k = 0; k < a.GetSpecifiedNormals()->GetNumNormals(); ++k)
        EXPECT_EQ(a.GetSpecifiedNormals()->Normal(k), b.GetSpecifiedNormals()->Normal(k));
}

TEST_F(ImportTest, CancelAtCreatingTheSecondOfThreeObjects) {
    const std::string path = Write({Quad(L"A"), Quad(L"B"), Quad(L"C")});
    // A first run finds the cancel query that belongs to the second "Creating
    // object": each report asks once, and the run asks once more after reading.
    ASSERT_EQ(Import(path), 1);
    const auto updates = Updates();
    int seen = 0, query = 0;
    // The report at index k is number k + 1, and the query after reading adds one more. Found at
    // index 14, the second "Creating object" is the 15th report and its query the 16th, hence k +
    // 2.
    for (std::size_t k = 0; k < updates.size() && query == 0; ++k)
        if (updates[k].text == L"Creating object" && ++seen == 2) query = int(k) + 2;
    ASSERT_GT(query, 0);

    // Clears the nodes and events of the first run, so that everything below counts the cancelled
    // run alone.
    maxhost::Core().Reset();
    maxhost::Core().CancelAtQuery(query);
    EXPECT_EQ(Import(path), 1);
    const auto nodes = Nodes();
    // The object finished before the cancel stays in the scene; nothing is rolled back.
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_STREQ(nodes[0]->GetName(), L"A");
    // No further report follows the one whose query was answered with a cancel.
    EXPECT_EQ(Updates().back().text, L"Creating object");
    EXPECT_EQ(maxhost::Core().RedrawCount(), 0);
    EXPECT_EQ(maxhost::Core().ProgressResults(), std::vector<DWORD>{0});
    EXPECT_FALSE(maxhost::Core().ProgressOpen());
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());  // a cancel is never an error
}

// Four meshes make each one worth 25 percent, and the percentage stays the same through all steps
// of a mesh. The expected steps are in the order the builder reports them, so adding, removing or
// moving a report means changing this list.
TEST_F(ImportTest, EveryReportOfAMeshCarriesItsShareOfTheRun) {
    EXPECT_EQ(Import(Write({Quad(L"0"), Quad(L"1"), Quad(L"2"), Quad(L"3")})), 1);
    const std::vector<std::wstring> steps = {L"Creating object",
                                             L"Filling positions",
                                             L"Filling faces",
                                             L"Setting normals",
                                             L"Setting normal indices",
                                             L"Filling per-vertex color",
                                             L"Filling per-vertex color faces",
                                             L"Filling UVs",
                                             L"Filling UV indices",
                                             L"Finishing ..."};
    std::vector<std::pair<std::wstring, int>> seen;
    bool building = false;
    for (const ProgressEvent& e : Updates()) {
        // Stays true once the first object starts, which skips the reports made while reading the
        // file.
        building = building || e.text == steps.front();
        if (building) seen.emplace_back(e.text, e.percent);
    }
    ASSERT_EQ(seen.size(), 4 * steps.size());
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].first, steps[k % steps.size()]);
        // Integer division gives the mesh: report 23 belongs to mesh 2 and must say 50. The last
        // mesh reports 75, so 100 does not occur here.
        EXPECT_EQ(seen[k].second, int(k / steps.size()) * 25) << k;
    }
}

// A mesh without positions or faces counts as valid input: it gets a node and a normal set with
// nothing in it, and no error is shown.
TEST_F(ImportTest, AnEmptyMeshBecomesAnEmptyObject) {
    MeshSpec empty;
    empty.name = L"Nothing";
    EXPECT_EQ(Import(Write({empty})), 1);
    const auto nodes = Nodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_STREQ(nodes[0]->GetName(), L"Nothing");
    Mesh& mesh = MeshOf(nodes[0]);
    EXPECT_EQ(mesh.getNumVerts(), 0);
    EXPECT_EQ(mesh.getNumFaces(), 0);
    ASSERT_NE(mesh.GetSpecifiedNormals(), nullptr);
    EXPECT_EQ(mesh.GetSpecifiedNormals()->GetNumNormals(), 0);
    // With no normals in the file the run takes the averaging path, even though there is nothing
    // to average.
    const auto updates = Updates();
    EXPECT_TRUE(std::any_of(updates.begin(), updates.end(),
                            [](const ProgressEvent& e) { return e.text == L"Averaging normals"; }));
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
}

} // namespace
} // namespace importtest
