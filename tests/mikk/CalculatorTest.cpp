// CMIKK_TangentBasisCalculator: plug-in answers, options file, the tangent
// basis of small meshes, hostile meshes, the mesh operation, conversions.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MeshFromSoup.h"
#include "ProgressLog.h"
#include "ScratchFolder.h"
#include "TestHosts.h"
#include "ThreadSetting.h"
#include "TriangleSoup.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostHost.h"
#include "quorvel/HostString.h"

using namespace QuorvelC_SDK_106;
using QuorvelTest::FoldersIn;
using QuorvelTest::NoFolders;
using QuorvelTest::ScratchFolder;

namespace {

// Binary mode keeps the zero bytes and line ends of the options file as they are on disk. A file
// that cannot be opened reads as an empty string, so a comparison with the five expected bytes
// also fails when the file was not written.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Records every report and answers false, which the tangent basis ignores.
struct Recorder final : QuorvelTest::ProgressLog {
    Recorder() : ProgressLog(0) {}
};

// One triangle (0,0,0) (1,0,0) (0,1,0), normals (0,0,1), UVs (0,0) (u1,0) (0,1).
void SingleTriangle(IPolyMesh& mesh, float u1, bool normalFaces = true, bool uvFaces = true) {
    const Vector p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector2 uv[3] = {{0, 0}, {u1, 0}, {0, 1}};
    // Position, normal and UV k are all appended in the same step and land at index k, so the one
    // face 0, 1, 2 below can serve all three face lists.
    for (int k = 0; k < 3; ++k) {
        mesh.AddPosition(p[k]);
        mesh.AddNormal(Vector(0, 0, 1));
        mesh.AddUV(uv[k]);
    }
    IPolyMesh::Face f;
    for (uint32 k = 0; k < 3; ++k)
        f.SetIndex(k, k);
    mesh.AddPositionFace(f);
    // Leaving out a face list still leaves its values in the mesh. That is the state in which the
    // calculator has to fall back on the position indices.
    if (normalFaces) mesh.AddNormalFace(f);
    if (uvFaces) mesh.AddUVFace(f);
}

// EXPECT_FLOAT_EQ allows a few units in the last place and takes -0 as equal to 0, so a test that
// cares about the sign of a zero has to check it separately.
void ExpectVector(const Vector& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// The calculator is built without a host, so none of these answers may depend on one.
TEST(MikkCalculator, PluginAnswers) {
    CMIKK_TangentBasisCalculator calc(nullptr);
    EXPECT_STREQ(calc.GetPluginName(), L"Mikk - TSpace");
    EXPECT_STREQ(calc.GetPluginDescription(), L"Order-independent tangent space calculation");
    EXPECT_STREQ(calc.GetPluginAuthor(), L"Arne T. Velkov (maintained by T.Varno)");
    sVERSION v{};
    calc.GetPluginVersion(v);
    EXPECT_EQ(v.major, 3);
    EXPECT_EQ(v.minor, 19);
    EXPECT_EQ(v.revision, 3);
    EXPECT_EQ(calc.GetPluginType(), 4u);
    EXPECT_EQ(calc.GetPluginFileFilter(), nullptr);
    sGUID g{};
    calc.GetPluginGUID(g);
    std::string text;
    GUIDToString(g, text);
    EXPECT_EQ(text, "{887AEA64-888A-43FD-B087-6F64025F65B9}");
    EXPECT_TRUE(calc.CanBeConfigured());
    // Configure has no result to compare; the call only has to return.
    calc.Configure();
    EXPECT_EQ(calc.GetPluginData(), nullptr);
    EXPECT_TRUE(calc.SupportsExtendedOperations());
    EXPECT_FALSE(calc.GetOptions().computeBitangent);
}

TEST(MikkCalculator, EveryDestructionRewritesTheOptionsFile) {
    ScratchFolder folder;
    HostHost host(FoldersIn(folder.path));
    // The test must form the same path as the calculator. The file name is joined directly to the
    // folder text, so any separator has to come from the host.
    const std::string file = std::string(host.GetUserFolderUTF8()) + "mikktspace.dat";
    { std::ofstream(file) << "older and longer content"; }
    { CMIKK_TangentBasisCalculator calc(&host); }
    // The length 5 is given because the text would otherwise end at the first zero byte. The file
    // held a longer text before, so the comparison also fails if the old content is overwritten in
    // place without being cut off.
    EXPECT_EQ(ReadFile(file), std::string("\x01\x00\x00\x00\x00", 5));
    // With the first file gone, the bytes read below can only come from the second calculator,
    // which is destroyed through Release and not by leaving a scope.
    std::filesystem::remove(file);
    (new CMIKK_TangentBasisCalculator(&host))->Release();
    EXPECT_EQ(ReadFile(file), std::string("\x01\x00\x00\x00\x00", 5));
}

TEST(MikkCalculator, OptionsFileIsSilentlySkippedWithoutAUsableFolder) {
    ScratchFolder folder;
    // Two ways to have no folder: one that is named but does not exist, and none at all. The null
    // host further down is the third. The destructor has no way to report a failure, so the test
    // looks only at what is left on disk.
    for (const HostLookups& lookups : {FoldersIn(folder.path / "missing"), NoFolders()}) {
        HostHost host(lookups);
        { CMIKK_TangentBasisCalculator calc(&host); }
    }
    { CMIKK_TangentBasisCalculator calc(nullptr); }
    EXPECT_TRUE(folder.Names().empty());
}

TEST(MikkCalculator, SingleTriangleGetsTheUnitBasis) {
    // Mirrored UVs flip the tangent and keep the binormal: (sign) * (n x t).
    for (const float u1 : {1.0f, -1.0f}) {
        HostHost host(NoFolders());
        HostGeometry geometry(&host, L"g");
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        SingleTriangle(mesh, u1);
        CMIKK_TangentBasisCalculator calc(&host);
        HostString error;
        // The return value is 1 whenever magnitudes are not asked for, and it is also 1 on
        // failure. Only the error text tells the two apart, which is why it is checked next.
        EXPECT_EQ(calc.CalculateTangentBasis(&mesh, false, &error, nullptr), 1.0f);
        EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8();
        // Three corners give four entries: entry 0 is a default basis and the corners follow from
        // entry 1.
        ASSERT_EQ(mesh.GetNumTangents(), 4u);
        ASSERT_EQ(mesh.GetNumBinormals(), 4u);
        ExpectVector(*mesh.GetTangent(0), 1, 0, 0);
        ExpectVector(*mesh.GetBinormal(0), 0, 1, 0);
        for (uint32 c = 1; c < 4; ++c) {
            // With u1 = -1, u falls as x grows, so the tangent is (-1, 0, 0). Then n x t = (0, -1,
            // 0), and the mirrored sign -1 turns it back to (0, 1, 0), the same binormal as
            // without mirroring.
            ExpectVector(*mesh.GetTangent(c), u1, 0, 0);
            ExpectVector(*mesh.GetBinormal(c), 0, 1, 0);
        }
        ASSERT_EQ(mesh.GetNumTangentFaces(), 1u);
        ASSERT_EQ(mesh.GetNumBinormalFaces(), 1u);
        // The raw corner words hold the index shifted left by one. Corners 0, 1 and 2 point at
        // entries 1, 2 and 3, so they read 2, 4 and 6; GetIndex, used in the quad test, gives the
        // plain index.
        for (const IPolyMesh::Face* f : {mesh.GetTangentFace(0), mesh.GetBinormalFace(0)}) {
            EXPECT_FALSE(f->IsQuad());
            for (uint32 k = 0; k < 3; ++k)
                EXPECT_EQ(f->corners[k], (k + 1) << 1);
        }
    }
}

TEST(MikkCalculator, WithoutNormalOrUvFacesThePositionIndicesNameThem) {
    for (const bool normalFaces : {false, true})
        for (const bool uvFaces : {false, true}) {
            HostHost host(NoFolders());
            HostGeometry geometry(&host, L"g");
            IPolyMesh& mesh = *geometry.AddPolyMesh();
            // Mirrored UVs make the expected tangent (-1, 0, 0), which cannot be mistaken for the
            // default entry (1, 0, 0) if the UVs were not found.
            SingleTriangle(mesh, -1.0f, normalFaces, uvFaces);
            HostString error;
            CMIKK_TangentBasisCalculator(&host).CalculateTangentBasis(&mesh, false, &error, nullptr);
            EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8();
            ASSERT_EQ(mesh.GetNumTangents(), 4u);
            ExpectVector(*mesh.GetTangent(2), -1, 0, 0);
        }
}

TEST(MikkCalculator, QuadGetsOneFaceWithFourCorners) {
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    mikktest::FillMesh(mesh, mikktest::Torus(8, 6, true));
    HostString error;
    CMIKK_TangentBasisCalculator(&host).CalculateTangentBasis(&mesh, false, &error, nullptr);
    ASSERT_TRUE(error.IsEmpty());
    // The torus has 8 * 6 = 48 quads with 4 corners each, so 192 corner entries and the default
    // one make 193. Face 5 starts after 20 corners and therefore names entries 21 to 24.
    ASSERT_EQ(mesh.GetNumTangents(), 8u * 6u * 4u + 1u);
    const IPolyMesh::Face& f = *mesh.GetTangentFace(5);
    EXPECT_TRUE(f.IsQuad());
    for (uint32 k = 0; k < 4; ++k)
        EXPECT_EQ(f.GetIndex(k), 5 * 4 + k + 1);
}

TEST(MikkCalculator, MeshWithoutFacesIsLeftAloneAndTheDisplayCleared) {
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    mesh.SetName(L"Box01");
    mesh.AddPosition(Vector(0, 0, 0));
    // A tangent from before the call shows whether the mesh was touched: if the default entry were
    // written or the list cleared, the count or the value would change.
    mesh.AddTangent(Vector(5, 5, 5));
    Recorder progress;
    HostString error;
    EXPECT_EQ(CMIKK_TangentBasisCalculator(&host).CalculateTangentBasis(&mesh, true, &error, &progress), 1.0f);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(mesh.GetNumTangents(), 1u);
    // Even with nothing to compute, the message with the mesh name is followed by an empty one at
    // 0 percent, so that no stale text stays on the host's display.
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_EQ(progress.reports[0].text, L"mikktspace: Computing tangent basis for mesh Box01");
    EXPECT_EQ(progress.reports[1].text, L"");
    EXPECT_EQ(progress.reports[1].percent, 0);
}

TEST(MikkCalculator, AStopAnswerDoesNotAbort) {
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    SingleTriangle(mesh, 1.0f);
    Recorder progress;
    HostString error;
    CMIKK_TangentBasisCalculator(&host).CalculateTangentBasis(&mesh, false, &error, &progress);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(mesh.GetNumTangents(), 4u);
    // The recorder answers false to both reports, the first of which comes before the work; the
    // four tangents show that the work was done all the same.
    EXPECT_EQ(progress.reports.size(), 2u);
}

// One way to break the single triangle. The spoil function is a plain pointer, so the lambdas in
// the table cannot capture anything and must work on the mesh they are given. The mentions text is
// only a part of the expected error.
struct Hostile {
    const char* what;
    void (*spoil)(IPolyMesh&);
    const char* mentions;
    float texelSize; // the average still works when only normals are spoiled
};

TEST(MikkCalculator, AMissingMeshOrErrorTextIsNoObstacle) {
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    SingleTriangle(mesh, 1.0f);
    CMIKK_TangentBasisCalculator calc(&host);
    HostString error;
    // A null mesh counts as nothing to do: the result is the neutral 1 and no error is written.
    EXPECT_EQ(calc.CalculateTangentBasis(nullptr, false, &error, nullptr), 1.0f);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(calc.GetAverageTexelSize(nullptr, 512, 512), 1.0f);
    // These two return nothing, so the check is that they come back with a null mesh.
    calc.AverageNormals(nullptr, &error, nullptr);
    calc.HardenNormals(nullptr, &error, nullptr);
    // Without a place for the error text the calculation still runs to its end, as the tangent
    // count shows.
    calc.CalculateTangentBasis(&mesh, false, nullptr, nullptr);
    EXPECT_EQ(mesh.GetNumTangents(), 4u);
}

TEST(MikkCalculator, MeshNamingMissingElementsFailsAndStaysUnchanged) {
    // The triangle has three values of each kind, so index 3 is the first one out of range. In the
    // last row a second position face leaves both other face lists one short, and the normal faces
    // are the ones named. A list that is short but not empty is an error; an empty one falls back
    // on the position indices.
    const Hostile cases[] = {
        {"normal index", [](IPolyMesh& m) { m.GetNormalFaces()[0].SetIndex(1, 3); }, "normal index 3", 0.001953125f},
        {"UV index", [](IPolyMesh& m) { m.GetUVFaces()[0].SetIndex(2, 1000); }, "UV index 1000", 1.0f},
        {"position index", [](IPolyMesh& m) { m.GetPositionFaces()[0].SetIndex(0, 7); }, "position index 7", 1.0f},
        {"quad corner",
         [](IPolyMesh& m) {
             // Making the face a quad brings corner 3 into play; its index 4 lies past the three
             // positions.
             m.GetPositionFaces()[0].SetQuad(true);
             m.GetPositionFaces()[0].SetIndex(3, 4);
         },
         "position index 4 of face 0, corner 3", 1.0f},
        {"no normals", [](IPolyMesh& m) { m.ClearNormals(); }, "normal index", 0.001953125f},
        {"short normal faces", [](IPolyMesh& m) { m.AddPositionFace(*m.GetPositionFace(0)); }, "fewer normal faces",
         1.0f},
    };
    for (const Hostile& h : cases) {
        HostHost host(NoFolders());
        HostGeometry geometry(&host, L"g");
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        SingleTriangle(mesh, 1.0f);
        // Old output is put in before the failing call. It must survive, and no binormals may
        // appear, so the indices have to be checked before anything in the mesh is replaced.
        mesh.AddTangent(Vector(7, 7, 7));
        mesh.AddTangentFace(IPolyMesh::Face());
        h.spoil(mesh);
        HostString error;
        CMIKK_TangentBasisCalculator calc(&host);
        EXPECT_EQ(calc.CalculateTangentBasis(&mesh, false, &error, nullptr), 1.0f) << h.what;
        EXPECT_NE(std::string(error.GetUTF8()).find(h.mentions), std::string::npos)
            << h.what << ": " << error.GetUTF8();
        EXPECT_EQ(mesh.GetNumTangents(), 1u) << h.what;
        EXPECT_EQ(mesh.GetNumTangentFaces(), 1u) << h.what;
        EXPECT_EQ(mesh.GetNumBinormals(), 0u) << h.what;
        EXPECT_EQ(calc.GetAverageTexelSize(&mesh, 512, 512), h.texelSize) << h.what;
    }
}

// The corner arrays are filled by parts of the face list on several threads;
// the text still names the first bad index in face order.
TEST(MikkCalculator, TheFirstBadIndexInFaceOrderIsNamedOnEveryThreadCount) {
    const mikktest::Soup soup = mikktest::UvSphere(100, 120); // 24 000 triangles
    for (const int threads : mikktest::ThreadCounts()) {
        const mikktest::ThreadSetting setting(threads);
        HostGeometry geometry(nullptr, L"g");
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        mikktest::FillMesh(mesh, soup);
        // The bad UV index sits in a much later face than the bad position index. A thread working
        // on a later part may well meet it first, yet the error must name face 5000.
        mesh.GetUVFaces()[20000].SetIndex(1, 999999);
        mesh.GetPositionFaces()[5000].SetIndex(2, 888888);
        HostString error;
        CMIKK_TangentBasisCalculator calc(nullptr);
        calc.CalculateTangentBasis(&mesh, false, &error, nullptr);
        EXPECT_NE(std::string(error.GetUTF8()).find("position index 888888 of face 5000, corner 2"), std::string::npos)
            << threads << " threads: " << error.GetUTF8();
        EXPECT_EQ(mesh.GetNumTangents(), 0u);
    }
}

TEST(MikkCalculator, StoredMagnitudesScaleTheBasisToTheDensestCorner) {
    // Two separate triangles, the second with UVs four times as dense.
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    mikktest::Soup soup;
    for (const float s : {1.0f, 0.25f}) {
        // The offset of 5 keeps the triangles apart, so they share no position and neither can
        // influence the other's basis.
        const float off = s == 1.0f ? 0.0f : 5.0f;
        const float p[3][3] = {{off, 0, 0}, {off + 1, 0, 0}, {off, 1, 0}};
        const float n[3] = {0, 0, 1};
        const float uv[3][2] = {{0, 0}, {s, 0}, {0, s}};
        for (int k = 0; k < 3; ++k)
            soup.AddCorner(p[k], n, uv[k]);
    }
    mikktest::FillMesh(mesh, soup);
    HostString error;
    // With magnitudes asked for, the result is the largest magnitude per texel divided by the
    // average texel size: (4/512) / (sqrt(8.5)/512), about 1.372.
    const float result = CMIKK_TangentBasisCalculator(&host).CalculateTangentBasis(&mesh, true, &error, nullptr);
    ASSERT_TRUE(error.IsEmpty());
    // magS = 1 and 4; m = 4/512; texel average = sqrt((1/512^2 + 16/512^2) / 2).
    EXPECT_FLOAT_EQ(result, 4.0f / std::sqrt(8.5f));
    // Entries 1 to 3 belong to the first triangle and 4 to 6 to the second. Each magnitude is
    // divided by the largest one, 4, which gives 1/4 and 4/4.
    ExpectVector(*mesh.GetTangent(1), 0.25f, 0, 0);
    ExpectVector(*mesh.GetBinormal(1), 0, 0.25f, 0);
    ExpectVector(*mesh.GetTangent(4), 1, 0, 0);
    ExpectVector(*mesh.GetBinormal(6), 0, 1, 0);
}

TEST(MikkCalculator, MeshOperationUsesTheGeometryHost) {
    ScratchFolder folder;
    HostHost host(FoldersIn(folder.path));
    HostGeometry geometry(&host, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    SingleTriangle(mesh, -1.0f);
    HostString error;
    EXPECT_EQ(mesh.CalculateTangentBasis(false, error, nullptr), 1.0f);
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8();
    ExpectVector(*mesh.GetTangent(1), -1, 0, 0);
    // The mesh operation takes its host from the geometry. The options file in that host's folder
    // shows that a calculator built on it was destroyed before the call returned.
    EXPECT_EQ(ReadFile(std::string(host.GetUserFolderUTF8()) + "mikktspace.dat"),
              std::string("\x01\x00\x00\x00\x00", 5));

    // The interface default forwards to the mesh operation as well.
    class Plain : public ITangentBasisCalculator {
    public:
        // CalculateTangentBasis is not overridden, so the call below runs the inherited version.
        // The null host does no harm there, because the mesh operation uses the host of its own
        // geometry.
        Plain() : ITangentBasisCalculator(nullptr) {}
        void Release() override { delete this; }
        const wchar_t* GetPluginName() const override { return L""; }
        const wchar_t* GetPluginDescription() const override { return L""; }
        const wchar_t* GetPluginAuthor() const override { return L""; }
        void GetPluginVersion(sVERSION&) const override {}
        void GetPluginGUID(sGUID&) const override {}
    } plain;
    // Without clearing, the four tangents of the first call would satisfy the count below.
    mesh.ClearTangents();
    plain.CalculateTangentBasis(&mesh, false, &error, nullptr);
    EXPECT_EQ(mesh.GetNumTangents(), 4u);
}

// The calculator itself works with a null host, as other tests here show. Only the mesh operation
// needs one, and it reports the lack as an error and leaves the mesh as it was.
TEST(MikkCalculator, MeshOperationWithoutHostFails) {
    HostGeometry geometry(nullptr, L"g");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    SingleTriangle(mesh, 1.0f);
    HostString error;
    EXPECT_EQ(mesh.CalculateTangentBasis(false, error, nullptr), 1.0f);
    EXPECT_STREQ(error.GetUTF8(), "Tangent basis: the mesh's geometry has no host services");
    EXPECT_EQ(mesh.GetNumTangents(), 0u);
}

TEST(MikkCalculator, AverageTexelSize) {
    HostHost host(NoFolders());
    HostGeometry geometry(&host, L"g");
    CMIKK_TangentBasisCalculator calc(&host);
    IPolyMesh& tri = *geometry.AddPolyMesh();
    SingleTriangle(tri, 1.0f);
    // The parallelogram measure is 1 in space and 512 * 512 in texels, so the size is sqrt(1 /
    // 262144) = 1/512. This is a power of two, so an exact comparison works.
    EXPECT_EQ(calc.GetAverageTexelSize(&tri, 512, 512), 0.001953125f);
    EXPECT_EQ(tri.GetNumTangents(), 0u);
    // Coinciding UVs: the face is skipped, nothing is left, the average is 1.
    tri.GetUVs()[1] = tri.GetUVs()[0];
    EXPECT_EQ(calc.GetAverageTexelSize(&tri, 512, 512), 1.0f);
    EXPECT_EQ(calc.GetAverageTexelSize(geometry.AddPolyMesh(), 512, 512), 1.0f);

    // Two quads whose position diagonals call for different splits; each
    // gives the ratio of its own triangles, split along its own diagonal.
    IPolyMesh& quads = *geometry.AddPolyMesh();
    mikktest::Soup soup;
    // FillMesh reads this count to group the corners, so it has to be set before that call; eight
    // corners then make two quads.
    soup.cornersPerFace = 4;
    const float n[3] = {0, 0, 1};
    // Quad A is a kite longer along 1-3; quad B longer along 0-2. Their UVs
    // are the unit square, so only the split decides the world areas.
    const float a[4][3] = {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 3, 0}};
    const float b[4][3] = {{0, 5, 0}, {1, 4, 0}, {4, 5, 0}, {1, 6, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto* q : {a, b})
        for (int k = 0; k < 4; ++k)
            soup.AddCorner(q[k], n, uv[k]);
    mikktest::FillMesh(quads, soup);
    // Quad A split 0-2: areas 2 and 6 (parallelogram measure); quad B split
    // 1-3: areas 6 and 2 (split 0-2 it would give 4 and 4, and A split 1-3
    // 3 and 3). Texel measure 1 each at 1 x 1 texels.
    EXPECT_EQ(calc.GetAverageTexelSize(&quads, 1, 1), 2.0f);
}

TEST(MikkCalculator, Conversions) {
    CMIKK_TangentBasisCalculator calc(nullptr);
    // The members are in the order normal, binormal, tangent. With these axes tangent space and
    // object space coincide, so the results below show only what a conversion does besides
    // rotating.
    const TangentFrame frame{Vector(0, 0, 1), Vector(0, 1, 0), Vector(1, 0, 0)};
    Vector out;
    ExpectVector(calc.ObjectToTangentSpace(out, frame, Vector(0.6f, 0, 0.8f)), 0.6f, 0, 0.8f);
    // The input has length 5, and the result comes back at unit length: 3/5 and 4/5.
    ExpectVector(calc.TangentToObjectSpace(out, frame, Vector(0, 3, 4)), 0, 0.6f, 0.8f);
    // The expected values are those of a frame made perpendicular first: without their part along
    // the normal, the binormal and tangent become (0, 1, 0) and (1, 0, 0). The input's length is
    // kept here.
    ExpectVector(
        calc.ObjectToTangentSpaceOrthogonal(out, {Vector(0, 0, 2), Vector(0, 1, 1), Vector(1, 0, 1)}, Vector(1, 2, 3)),
        1, 2, 3);
    ExpectVector(calc.PerturbNormal(out, frame, Vector2(0, 0)), 0, 0, 1);
    // A slope of 1 along the tangent tilts the normal against it: (0, 0, 1) - (1, 0, 0) = (-1, 0,
    // 1), which is then brought to unit length.
    ExpectVector(calc.PerturbNormal(out, frame, Vector2(1, 0)), -0.70710677f, 0, 0.70710677f);

    calc.NormalToDerivative(out, Vector(0.6f, 0, 0.8f), 1.0f);
    // The slope is -x/z = -0.6/0.8 = -0.75. In the same way y becomes -0, which the next check
    // tells apart from +0.
    ExpectVector(out, -0.75f, 0, -1);
    EXPECT_TRUE(std::signbit(out.y));
    // A zero normal gives a zero vector, not the result of a division by z = 0.
    ExpectVector(calc.NormalToDerivative(out, Vector(0, 0, 0), 1.0f), 0, 0, 0);

    // The rebuilt bitangent takes the side of the stored one.
    EXPECT_STREQ(calc.GetObjectToTangentSpaceGLSL(),
                 "vec3 OS2TS ( vec3 osNorm, vec3 tan, vec3 biNorm, vec3 norm ) {   return osNorm * "
                 "mat3(tan,biNorm,norm); }");
    // The option affects both the conversions and the shader text, so it is set only after the
    // default text has been compared.
    calc.GetOptions().computeBitangent = true;
    // Here cross(tan, norm) is (0, -1, 0), the same side as the stored binormal, so its sign
    // stays. In the next call the stored (0, 0.5, 0) gives a dot product of -0.5, and the rebuilt
    // vector is turned to (0, 1, 0).
    const TangentFrame flipped{Vector(0, 0, 1), Vector(0, -1, 0), Vector(1, 0, 0)};
    ExpectVector(calc.TangentToObjectSpace(out, flipped, Vector(0, 1, 0)), 0, -1, 0);
    ExpectVector(
        calc.TangentToObjectSpace(out, {Vector(0, 0, 1), Vector(0, 0.5f, 0), Vector(1, 0, 0)}, Vector(0, 1, 0)), 0, 1,
        0);
    EXPECT_STREQ(
        calc.GetObjectToTangentSpaceGLSL(),
        "vec3 OS2TS ( vec3 osNorm, vec3 tan, vec3 biNorm, vec3 norm ) {    vec3 bi = cross(tan,norm);    "
        "float fS = (dot(biNorm,bi)<0.0) ? -1.0 : 1.0;    bi = bi*fS;    return osNorm * mat3(tan,bi,norm); }");
    EXPECT_STREQ(calc.GetTangentToObjectSpaceGLSL(),
                 "vec3 TS2OS ( vec3 tsNorm, vec3 tan, vec3 biNorm, vec3 norm ) {    vec3 bi = cross(tan,norm);    "
                 "float fS = (dot(biNorm,bi)<0.0) ? -1.0 : 1.0;    bi = bi*fS;    return tsNorm * mat3 ( "
                 "tan.x,bi.x,norm.x, tan.y,bi.y,norm.y,  tan.z,bi.z,norm.z);}");
}

} // namespace
