/*
 * Drives whole export runs, from a scene and settings through ExportProc to a file on disk, and
 * checks the outcome, the log, the progress reports and the meshes read back. RunScene adds the
 * scratch folder and the read-back geometry to the scene, log and progress it gets from
 * ExportFixture. A test builds its nodes first, then calls Export, and reads the file only after
 * checking that it was written. Expected normals and tangents come from extracting the same node
 * and making the mesh and calculator calls by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "ExportFixture.h"
#include "RunFiles.h"
#include "max/Control.h"
#include "max/NonMeshObject.h"
#include "max/PolyObject.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"

using namespace QuorvelC_SDK_106;
using namespace Quorvel_3dsmax_sbm_exporter;

namespace {

// All sides share one smoothing group, so the cube welds to eight normals, one per corner vertex.
TriObject* Cube() { return CubeObject([](int) { return uint32(1); }); }

// A square as one polygon: exported as the triangles it converts to.
PolyObject* Square() {
    auto* poly = new PolyObject();
    poly->verts = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)};
    poly->faces = {{{0, 1, 2, 3}, 1}};
    return poly;
}

// A cube with UVs in channel 1 (one map vertex per mesh vertex).
TriObject* MappedCube() {
    TriObject* object = Cube();
    Mesh& mesh = object->GetMesh();
    std::vector<Point3> uvs;
    // The low bit of v picks the column and the remaining bits the row, so all eight UVs differ:
    // vertex 5 gets (0.9, 0.9) and vertex 7 gets (0.9, 1.3).
    for (int v = 0; v < mesh.numVerts; ++v) uvs.emplace_back(0.1f + 0.8f * float(v & 1), 0.1f + 0.4f * float(v >> 1), 0);
    std::vector<std::vector<DWORD>> faces;
    // Repeating the mesh's own vertex indices works only because map vertex v was made for mesh
    // vertex v.
    for (int f = 0; f < mesh.numFaces; ++f) faces.push_back({mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]});
    SetMap(mesh, 1, uvs, faces);
    return object;
}

// A cube whose sides are UV islands of their own (a unit square each, side
// by side), so that every triangle has a tangent frame of its own.
TriObject* UnwrappedCube() {
    TriObject* object = Cube();
    std::vector<Point3> uvs;
    std::vector<std::vector<DWORD>> faces;
    const float cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (DWORD side = 0; side < 6; ++side) {
        // Islands start 1.5 apart and are 1 wide, which leaves a gap of 0.5: side 2 covers u from
        // 3 to 4 and side 3 starts at 4.5.
        for (int i = 0; i < 4; ++i) uvs.emplace_back(1.5f * float(side) + cx[i], cy[i], 0);
        // Each side owns four map vertices and splits along the diagonal from its first to its
        // third: side 1 gives {4, 5, 6} and {4, 6, 7}. No map vertex is shared between sides.
        faces.push_back({4 * side, 4 * side + 1, 4 * side + 2});
        faces.push_back({4 * side, 4 * side + 2, 4 * side + 3});
    }
    SetMap(object->GetMesh(), 1, uvs, faces);
    return object;
}

struct RunScene : ExportFixture {
    RunFiles files;

    // The defaults are filled in before adjust runs and the run is built after it, so adjust can
    // replace the target, the node table or the selection flag. An empty adjust tests false and is
    // skipped.
    ExportRun::Outcome Export(ExportOptions options, std::function<void(ExportRun::Settings&)> adjust = {}) {
        ExportRun::Settings settings;
        settings.fileName = files.Target();
        settings.expInterface = &expInterface;
        settings.options = options;
        if (adjust) adjust(settings);
        // Lines are appended to the fixture's log, so tests that compare the whole log export only
        // once per RunScene.
        ExportRun run(settings, &progress, [this](const std::wstring& line) { log.push_back(line); });
        run.SetHostLookups(files.Lookups());
        return run.ExportProc();
    }

    // Looks at the disk instead of the outcome, so a test can hold the two against each other.
    bool Written() const { return std::filesystem::exists(files.TargetUtf8()); }

    // The meshes of the written file.
    HostGeometry& ReadBack() {
        // The reader returns an error text, empty on success. A failed read marks the test as
        // failed but still returns the geometry, because a fatal gtest assertion can't be used in
        // a function that returns a value.
        EXPECT_EQ(ReadSbmFile(files.TargetUtf8(), written), "");
        return written;
    }

    std::vector<std::wstring> WrittenNames() {
        std::vector<std::wstring> names;
        HostGeometry& g = ReadBack();
        for (uint32 i = 0; i < g.GetNumPolyMeshes(); ++i) names.emplace_back(g.GetPolyMesh(i)->GetName());
        return names;
    }

    HostGeometry written{nullptr, L"read"};
};

ExportOptions Normals() {
    ExportOptions o;
    o.exportNormals = true;
    return o;
}

// The first line is for a run that collects no node at all, as with an empty scene or an empty
// selection; the second is for nodes that were collected but yield no mesh, such as lights.
const wchar_t* const kNoObject = L"Couldn't collect any valid object... Is the scene empty?";
const wchar_t* const kNoMesh = L"Couldn't collect any valid mesh... Is the scene empty?";

} // namespace

// Which nodes go out, in which order; or which line ends the run without a
// file.
TEST(ExportRun, CollectsTheNodesTheRulesAccept) {
    struct Case {
        const char* what;
        std::function<void(maxhost::Scene&, INodeTab&, ExportRun::Settings&)> build;
        std::vector<std::wstring> meshes; // empty: no file
        const wchar_t* line;
    } cases[] = {
        {"hidden nodes are not walked; children follow their parent",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings&) {
             INode* a = s.CreateNode(L"a", Cube());
             s.CreateNode(L"hidden", Cube())->Hide(true);
             s.CreateNode(L"child", Cube(), a);
             s.CreateNode(L"b", Cube());
         },
         {L"a", L"child", L"b"}, L"The scene was exported successfully."},
        {"selection only with nothing selected",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings& settings) {
             s.CreateNode(L"a", Cube());
             settings.exportSelected = true;
         },
         {}, kNoObject},
        {"selection only",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings& settings) {
             s.CreateNode(L"a", Cube());
             s.CreateNode(L"b", Cube())->Select(true);
             settings.exportSelected = true;
         },
         {L"b"}, L"The scene was exported successfully."},
        {"an empty scene", [](maxhost::Scene&, INodeTab&, ExportRun::Settings&) {}, {}, kNoObject},
        {"only lights, cameras and helpers",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings&) {
             s.CreateNode(L"light", NonMeshObject::NewLight());
             s.CreateNode(L"camera", NonMeshObject::NewCamera());
             s.CreateNode(L"helper", NonMeshObject::NewHelper());
             // This node has no object, and it too leads to the no-mesh line instead of a failure.
             s.CreateNode(L"empty");
         },
         {}, kNoMesh},
        {"a polygon object converts to a triangle mesh",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings&) {
             s.CreateNode(L"square", Square());
             s.CreateNode(L"cube", Cube());
         },
         {L"square", L"cube"}, L"The scene was exported successfully."},
        {"look-at and IK driven nodes, and a target",
         [](maxhost::Scene& s, INodeTab&, ExportRun::Settings&) {
             // These nodes carry ordinary cubes, so only the class of their transform controller
             // can keep them out.
             s.CreateNode(L"lookat", Cube())->SetTMController(new Control(kLookAtControlClassID));
             s.CreateNode(L"ik", Cube())->SetTMController(new Control(kIKControlClassID));
             INode* camera = s.CreateNode(L"camera", NonMeshObject::NewCamera());
             // The target is a cube as well; being the camera's target is what excludes it.
             camera->SetTarget(s.CreateNode(L"target", Cube()));
             s.CreateNode(L"plain", Cube());
         },
         {L"plain"}, L"The scene was exported successfully."},
        {"a node table: hidden and unselected entries go out, null entries are passed over",
         [](maxhost::Scene& s, INodeTab& table, ExportRun::Settings& settings) {
             INode* hidden = s.CreateNode(L"hidden", Cube());
             hidden->Hide(true);
             INode* none = nullptr;
             INode* plain = s.CreateNode(L"plain", Cube());
             s.CreateNode(L"not listed", Cube());
             // The table's order differs from the creation order, so the expected names show that
             // the table decides the order.
             table.Append(1, &plain);
             table.Append(1, &none);
             table.Append(1, &hidden);
             settings.nodesToExport = &table;
         },
         {L"plain", L"hidden"}, L"The scene was exported successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder name depends on the test alone, so all cases use the same one. A RunScene per
        // case empties it and starts a new log, which keeps one case's file and lines out of the
        // next.
        RunScene run;
        // Settings keep only a pointer to this table, so it has to outlive the Export call.
        INodeTab table;
        const ExportRun::Outcome outcome =
            run.Export(Normals(), [&](ExportRun::Settings& settings) { c.build(run.scene, table, settings); });
        // Finding nothing to export is not a failure: failed stays false, written is false too,
        // and the log line gives the reason.
        EXPECT_FALSE(outcome.failed) << std::string(outcome.error.begin(), outcome.error.end());
        EXPECT_EQ(outcome.written, !c.meshes.empty());
        EXPECT_EQ(run.log, std::vector<std::wstring>{c.line});
        ASSERT_EQ(run.Written(), !c.meshes.empty());
        if (!c.meshes.empty()) {
            EXPECT_EQ(run.WrittenNames(), c.meshes);
        }
    }
}

TEST(ExportRun, ReportsProgressInOrder) {
    RunScene run;
    for (const wchar_t* name : {L"a", L"b", L"c"}) run.scene.CreateNode(name, Cube());
    ASSERT_TRUE(run.Export(Normals()).written);
    std::vector<std::pair<std::wstring, int>> own;
    // A match at position 0 means the caption starts with that word; reports from other stages are
    // left out of the comparison.
    for (const auto& report : run.progress.reports)
        if (report.first.rfind(L"Counting", 0) == 0 || report.first.rfind(L"Exporting", 0) == 0 ||
            report.first.rfind(L"Adding", 0) == 0)
            own.push_back(report);
    // Percentages are the index times 100 over the count, rounded down: with three nodes 0, 33 and
    // 66. Every node is extracted before the first mesh is added.
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"Counting scene objects ...", 0},   {L"Counting scene objects ...", 100},
        {L"Exporting object a ...", 0},       {L"Exporting object b ...", 33},
        {L"Exporting object c ...", 66},      {L"Adding mesh a to the exportation geometry...", 0},
        {L"Adding mesh b to the exportation geometry...", 33}, {L"Adding mesh c to the exportation geometry...", 66}};
    EXPECT_EQ(own, expected);
    // The run closes with an empty caption at 0.
    EXPECT_EQ(run.progress.reports.back(), std::make_pair(std::wstring(), 0));
}

// A stop request seen by the node loop ends the run: no later node is
// looked at, no file is written, and the error is the abort text.
TEST(ExportRun, StopDuringTheNodeLoopWritesNothing) {
    RunScene run;
    for (const wchar_t* name : {L"a", L"b", L"c"}) run.scene.CreateNode(name, Cube());
    run.progress.stopFrom = 4; // the report of node b
    const ExportRun::Outcome outcome = run.Export(Normals());
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.error, L"Aborted by user");
    EXPECT_FALSE(run.Written());
    // The abort text travels in the outcome only and is not logged.
    EXPECT_TRUE(run.log.empty());
    // Two counting reports, nodes a and b, and the closing empty one make five; a report for node
    // c would make six.
    ASSERT_EQ(run.progress.reports.size(), 5u);
    EXPECT_EQ(run.progress.reports[3].first, L"Exporting object b ...");
    EXPECT_EQ(run.progress.reports[4], std::make_pair(std::wstring(), 0));
}

// Smoothing on: the extraction writes no normals; the file's normals are
// exactly AverageNormals' over the extracted mesh.
TEST(ExportRun, SmoothedNormalsComeFromAveraging) {
    RunScene run;
    // With a group per side, normals that followed the groups would number six. Averaging gives
    // eight, so the count below tells the two apart.
    INode* node = run.scene.CreateNode(L"cube", CubeObject([](int s) { return uint32(1) << s; }));
    ExportOptions options = Normals();
    options.smoothNormals = true;
    EXPECT_EQ(run.Extract(node, options).GetNumNormals(), 0u);
    ASSERT_TRUE(run.Export(options).written);

    // Default options leave the normals out, so AverageNormals starts from the same bare mesh as
    // the run does.
    IPolyMesh& expected = run.Extract(node, ExportOptions{});
    HostString error;
    expected.AverageNormals(error, nullptr);
    const IPolyMesh& got = *run.ReadBack().GetPolyMesh(0);
    ASSERT_EQ(got.GetNumNormals(), expected.GetNumNormals());
    ASSERT_EQ(got.GetNumNormals(), 8u);
    // Compares bytes, so even a rounding difference fails; the counts asserted above keep the read
    // inside both arrays.
    EXPECT_EQ(std::memcmp(got.GetNormals(), expected.GetNormals(), 8 * sizeof(Vector)), 0);
}

// Tangents asked without normals: normals are averaged first, then the
// calculator's basis is written.
TEST(ExportRun, TangentsWithoutNormalsAverageNormalsFirst) {
    RunScene run;
    INode* node = run.scene.CreateNode(L"cube", MappedCube());
    ExportOptions options;
    // exportNormals stays off on purpose, yet the file must hold the eight averaged normals.
    options.exportUVs = options.exportTangentBasis = true;
    const ExportRun::Outcome outcome = run.Export(options);
    ASSERT_TRUE(outcome.written);

    IPolyMesh& expected = run.Extract(node, options);
    HostString error;
    // The order matters: the basis is worked out from the averaged normals, so this call has to
    // come before the calculator.
    expected.AverageNormals(error, nullptr);
    CMIKK_TangentBasisCalculator calculator(nullptr);
    calculator.CalculateTangentBasis(&expected, false, &error, nullptr);
    ASSERT_TRUE(error.IsEmpty());
    const IPolyMesh& got = *run.ReadBack().GetPolyMesh(0);
    EXPECT_EQ(got.GetNumNormals(), 8u);
    ASSERT_EQ(got.GetNumTangents(), expected.GetNumTangents());
    // Without this check two empty tangent arrays would pass the byte comparison.
    ASSERT_GT(got.GetNumTangents(), 0u);
    EXPECT_EQ(std::memcmp(got.GetTangents(), expected.GetTangents(), got.GetNumTangents() * sizeof(Vector)), 0);
    EXPECT_TRUE(std::filesystem::exists(run.files.OptionsFile()));
}

// A node mirrored in host x gives the mirror image of the plain node's
// tangent frames: its faces' corners reversed, each corner's tangent the
// mirrored tangent of the same corner of the plain node, of the other
// handedness.
TEST(ExportRun, MirroredNodeGivesTheMirrorImageOfTheTangentFrames) {
    RunScene run;
    run.scene.CreateNode(L"plain", UnwrappedCube());
    run.scene.CreateNode(L"mirror", UnwrappedCube())->SetNodeTM(0, Matrix3::Scaling(Point3(-1, 1, 1)));
    ExportOptions options = Normals();
    options.exportUVs = options.exportTangentBasis = true;
    ASSERT_TRUE(run.Export(options).written);
    HostGeometry& written = run.ReadBack();
    ASSERT_EQ(written.GetNumPolyMeshes(), 2u);
    const IPolyMesh& plain = *written.GetPolyMesh(0);
    const IPolyMesh& mirror = *written.GetPolyMesh(1);
    ASSERT_EQ(mirror.GetNumTangentFaces(), 12u);
    const auto frame = [](const IPolyMesh& mesh, uint32 f, unsigned k) {
        const Vector& n = *mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k));
        const Vector& t = *mesh.GetTangent(mesh.GetTangentFace(f)->GetIndex(k));
        const Vector& b = *mesh.GetBinormal(mesh.GetBinormalFace(f)->GetIndex(k));
        // This is the dot product of n cross t with b. For n = (0, 0, 1) and t = (1, 0, 0) the
        // cross product is (0, 1, 0), so b = (0, 1, 0) gives 1 and b = (0, -1, 0) gives -1.
        const float handedness =
            (n.y * t.z - n.z * t.y) * b.x + (n.z * t.x - n.x * t.z) * b.y + (n.x * t.y - n.y * t.x) * b.z;
        // A zero product counts as -1, so a degenerate frame in both meshes fails the
        // opposite-hand check instead of slipping through.
        return std::make_pair(t, handedness > 0 ? 1 : -1);
    };
    // Corner k of a mirrored face is corner from[k] of the plain one: corner 0 stays and corners 1
    // and 2 swap.
    const unsigned from[3] = {0, 2, 1};
    for (uint32 f = 0; f < 12; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            EXPECT_EQ(mirror.GetPositionFace(f)->GetIndex(k), plain.GetPositionFace(f)->GetIndex(from[k]));
            const auto [t, hand] = frame(mirror, f, k);
            const auto [plainT, plainHand] = frame(plain, f, from[k]);
            EXPECT_EQ(hand, -plainHand) << "face " << f << " corner " << k;
            // Host x is also x in the file's axes, so the mirroring changes the sign of this
            // component alone.
            EXPECT_NEAR(t.x, -plainT.x, 1e-5f);
            EXPECT_NEAR(t.y, plainT.y, 1e-5f);
            EXPECT_NEAR(t.z, plainT.z, 1e-5f);
        }
}

TEST(ExportRun, NoUVChannelMeansNoUVsAndNoTangents) {
    RunScene run;
    run.scene.CreateNode(L"bare", Cube());
    ExportOptions options = Normals();
    options.exportUVs = options.exportTangentBasis = true;
    ASSERT_TRUE(run.Export(options).written);
    // The warning is logged during extraction, ahead of the closing success line, hence front().
    EXPECT_EQ(run.log.front(), L"The mesh bare has no UVW mapping in channel #1, so UVs won't be exported for this mesh.");
    const IPolyMesh& got = *run.ReadBack().GetPolyMesh(0);
    EXPECT_EQ(got.GetNumUVs(), 0u);
    EXPECT_EQ(got.GetNumTangents(), 0u);
    EXPECT_GT(got.GetNumNormals(), 0u);
}

// A write that fails ends the run with the writer's text and no success line.
TEST(ExportRun, FailedWriteIsAnError) {
    RunScene run;
    run.scene.CreateNode(L"cube", Cube());
    const ExportRun::Outcome outcome =
        run.Export(Normals(), [&](ExportRun::Settings& s) { s.fileName = run.files.Target("missing/out.sbm"); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(run.log.empty());
}
