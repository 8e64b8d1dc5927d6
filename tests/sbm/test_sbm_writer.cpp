/*
 * Exports geometry with WriteSbmFile and checks the result in two ways: by reading it back with
 * ReadSbmFile and by comparing it with bytes put together by hand. Fill gives a mesh distinct
 * values in each channel, and MakeFace adds details that the format has no room for, so the tests
 * can show what is dropped. The SbmWriterFailure fixture puts an old file at the target and checks
 * after each failed export that it is unchanged and alone in its folder. The remaining tests cover
 * progress, pipes, links, file modes and devices.
 */
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "SbmTestSupport.h"

namespace sbm_test {
namespace {

using Face = IPolyMesh::Face;
using CageFace = IPolyMesh::CageFace;

// The fourth corner and the flag bit in corner 1 are set on purpose: the round trip must bring
// both back as zero. The last argument marks the face as a quad, which the exporter refuses.
Face MakeFace(uint32 a, uint32 b, uint32 c, bool quad = false) {
    Face f;
    f.SetIndex(0, a);
    f.SetIndex(1, b);
    f.SetIndex(2, c);
    f.SetIndex(3, 9);
    f.SetQuad(quad);
    f.corners[1] |= 1u; // a flag bit the file does not keep
    return f;
}

// A mesh with every channel and face list filled, values depending on seed.
void Fill(IPolyMesh& m, const wchar_t* name, uint32 n, float seed) {
    m.SetName(name);
    // The second component tells the channels apart, from 1 for positions to 6 for cage positions,
    // so two swapped channels cannot compare equal. With seed 1.5, element 2 of the normals is
    // (3.5, 2, -1).
    const auto v = [&](uint32 i, float k) { return Vector(seed + float(i), k, -float(i) * 0.5f); };
    m.ResizePositions(n);
    m.ResizeNormals(n);
    m.ResizeTangents(n);
    m.ResizeBinormals(n);
    m.ResizeUVs(n);
    m.ResizeVertexColors(n);
    for (uint32 i = 0; i < n; ++i) {
        m.SetPosition(i, v(i, 1));
        m.SetNormal(i, v(i, 2));
        m.SetTangent(i, v(i, 3));
        m.SetBinormal(i, v(i, 4));
        m.SetUV(i, Vector2(float(i) / float(n), seed));
        m.SetVertexColor(i, 0x80FF0000u + i);
    }
    // Each face takes three neighbouring elements, so n elements give n - 2 faces. n must be at
    // least 2, since the subtraction is unsigned and would wrap round to a huge count.
    const uint32 faces = n - 2;
    for (uint32 i = 0; i < faces; ++i) {
        // Each list uses its corners in a different pattern, so a list written in the place of
        // another one is noticed.
        m.AddPositionFace(MakeFace(i, i + 1, i + 2));
        m.AddNormalFace(MakeFace(i + 2, i, i + 1));
        m.AddTangentFace(MakeFace(i, i, i));
        m.AddBinormalFace(MakeFace(i + 1, i + 1, i));
        m.AddUVFace(MakeFace(i, i + 2, i + 1));
        CageFace c;
        for (unsigned k = 0; k < 4; ++k) {
            c.directions[k] = v(i + k, 5);
            c.extrusions[k] = seed * float(k + 1);
            c.cagePositions[k] = v(i + k, 6);
        }
        // All four corners are filled and counted, although the file keeps three, so that reading
        // back shows the fourth one dropped.
        c.numCorners = 4;
        m.AddCageFace(c);
    }
}

// The raw words on the read side are compared with the shifted index, which also proves that no
// flag bit came through. Callers check first that both lists hold n faces.
void ExpectSameFaces(const Face* written, const Face* read, uint32 n) {
    for (uint32 i = 0; i < n; ++i) {
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(read[i].corners[k], written[i].GetIndex(k) << 1);
        EXPECT_EQ(read[i].corners[3], 0u);
    }
}

TEST(SbmWriter, RoundTripKeepsEveryChannelAndDropsWhatTheFileCannotHold) {
    HostGeometry written(nullptr, L"w");
    Fill(*written.AddPolyMesh(), L"Body \u00e9", 7, 1.5f);
    Fill(*written.AddPolyMesh(), L"", 4, -3.0f);
    // A mesh with a name and nothing else: twelve zero counts must read back without anything
    // being allocated.
    written.AddPolyMesh()->SetName(L"empty");
    ScratchFolder folder;
    ASSERT_EQ(WriteSbmFile(folder.File("r.sbm"), written), "");
    HostGeometry read(nullptr, L"r");
    ASSERT_EQ(ReadSbmFile(folder.File("r.sbm"), read), "");
    ASSERT_EQ(read.GetNumPolyMeshes(), 3u);
    EXPECT_STREQ(read.GetPolyMesh(0)->GetName(), L"Body \u00e9");
    // An empty name is stored with length 0, and the reader turns that into Default, so this name
    // does not survive the round trip.
    EXPECT_STREQ(read.GetPolyMesh(1)->GetName(), L"Default");
    EXPECT_STREQ(read.GetPolyMesh(2)->GetName(), L"empty");
    EXPECT_EQ(read.GetPolyMesh(2)->GetMemoryUsage(), 0.0f);
    for (uint32 i = 0; i < 2; ++i) {
        const IPolyMesh& w = *written.GetPolyMesh(i);
        const IPolyMesh& r = *read.GetPolyMesh(i);
        const uint32 n = w.GetNumPositions();
        ASSERT_EQ(r.GetNumPositions(), n);
        ASSERT_EQ(r.GetNumVertexColors(), n);
        for (uint32 k = 0; k < n; ++k) {
            // Comparing floats exactly is right here, since the file stores the same 32 bits and
            // no arithmetic is done on the way.
            EXPECT_EQ(*r.GetPosition(k), *w.GetPosition(k));
            EXPECT_EQ(*r.GetNormal(k), *w.GetNormal(k));
            EXPECT_EQ(*r.GetTangent(k), *w.GetTangent(k));
            EXPECT_EQ(*r.GetBinormal(k), *w.GetBinormal(k));
            EXPECT_EQ(*r.GetUV(k), *w.GetUV(k));
            EXPECT_EQ(r.GetVertexColor(k), w.GetVertexColor(k));
        }
        const uint32 faces = w.GetNumPositionFaces();
        ASSERT_EQ(r.GetNumPositionFaces(), faces);
        ASSERT_EQ(r.GetNumNormalFaces(), faces);
        ASSERT_EQ(r.GetNumTangentFaces(), faces);
        ASSERT_EQ(r.GetNumBinormalFaces(), faces);
        ASSERT_EQ(r.GetNumUVFaces(), faces);
        ASSERT_EQ(r.GetNumCageFaces(), faces);
        ExpectSameFaces(w.GetPositionFaces(), r.GetPositionFaces(), faces);
        ExpectSameFaces(w.GetNormalFaces(), r.GetNormalFaces(), faces);
        ExpectSameFaces(w.GetTangentFaces(), r.GetTangentFaces(), faces);
        ExpectSameFaces(w.GetBinormalFaces(), r.GetBinormalFaces(), faces);
        ExpectSameFaces(w.GetUVFaces(), r.GetUVFaces(), faces);
        EXPECT_FALSE(r.GetPositionFace(0)->IsQuad());
        for (uint32 f = 0; f < faces; ++f) {
            const CageFace& a = *w.GetCageFace(f);
            const CageFace& b = *r.GetCageFace(f);
            // Four corners went in and three come back, because a cage face in the file has no
            // room for more.
            EXPECT_EQ(b.numCorners, 3u);
            for (unsigned k = 0; k < 3; ++k) {
                EXPECT_EQ(b.directions[k], a.directions[k]);
                EXPECT_EQ(b.extrusions[k], a.extrusions[k]);
                EXPECT_EQ(b.cagePositions[k], a.cagePositions[k]);
            }
            EXPECT_EQ(b.extrusions[3], 0.0f);
        }
    }
}

TEST(SbmWriter, RoundTripOfSectionsLargerThanEveryBuffer) {
    // Sections of several MiB cross the file buffer, the conversion pieces
    // and the reader's chunks at many points.
    HostGeometry written(nullptr, L"w");
    IPolyMesh& w = *written.AddPolyMesh();
    // 400,000 elements give 4.8 MB for each channel of three floats and, with 399,998 faces, about
    // 33.6 MB of cage.
    Fill(w, L"big", 400000, 0.25f);
    ScratchFolder folder;
    ASSERT_EQ(WriteSbmFile(folder.File("big.sbm"), written), "");
    HostGeometry read(nullptr, L"r");
    ASSERT_EQ(ReadSbmFile(folder.File("big.sbm"), read), "");
    const IPolyMesh& r = *read.GetPolyMesh(0);
    ASSERT_EQ(r.GetNumPositions(), 400000u);
    ASSERT_EQ(r.GetNumCageFaces(), w.GetNumCageFaces());
    // Whole channels are compared as memory; an expectation for each element would take far longer
    // at this size.
    EXPECT_EQ(std::memcmp(r.GetPositions(), w.GetPositions(), 400000 * sizeof(Vector)), 0);
    EXPECT_EQ(std::memcmp(r.GetBinormals(), w.GetBinormals(), 400000 * sizeof(Vector)), 0);
    EXPECT_EQ(std::memcmp(r.GetVertexColors(), w.GetVertexColors(), 400000 * sizeof(uint32)), 0);
    // A step of 997 looks at 402 faces and, being prime, falls at changing offsets within blocks
    // of a round size.
    for (uint32 f = 0; f < w.GetNumPositionFaces(); f += 997) {
        ASSERT_EQ(r.GetUVFace(f)->GetIndex(2), w.GetUVFace(f)->GetIndex(2)) << f;
        ASSERT_EQ(r.GetCageFace(f)->cagePositions[2], w.GetCageFace(f)->cagePositions[2]) << f;
    }
    // The stepping ends at face 399,797, so the last face, 399,997, needs its own check; a lost
    // final piece would show here.
    const uint32 last = w.GetNumPositionFaces() - 1;
    EXPECT_EQ(r.GetCageFace(last)->extrusions[2], w.GetCageFace(last)->extrusions[2]);
    EXPECT_EQ(r.GetBinormalFace(last)->GetIndex(0), w.GetBinormalFace(last)->GetIndex(0));
}

TEST(SbmWriter, WritesTheExactBytesOfVersion4) {
    ScratchFolder folder;
    const std::string path = folder.File("b.sbm");
    HostGeometry g(nullptr, L"g");
    ASSERT_EQ(WriteSbmFile(path, g), "");
    // With no meshes, the file is just the ten header bytes.
    EXPECT_EQ(ReadBytes(path), Bytes().Header(4, 0, 0).data);

    IPolyMesh& m = *g.AddPolyMesh();
    m.SetName(L"A");
    ASSERT_EQ(WriteSbmFile(path, g), "");
    Bytes expected;
    expected.Header(4, 0, 1).U32(1).Text("A");
    for (int s = 0; s < 12; ++s) expected.U32(0);
    EXPECT_EQ(ReadBytes(path), expected.data);
    // The 53 bytes of the mesh record are the name, 4 for its length and 1 for the letter, and
    // twelve counts of 4.
    EXPECT_EQ(expected.size(), 10u + 53u);

    m.AddPosition(Vector(1.0f, -2.0f, 0.5f));
    m.AddVertexColor(0x80FF0000u);
    m.AddPositionFace(MakeFace(5, 6, 7));
    // The values of corner 3 and the count of 4 must not appear in the expected bytes below.
    CageFace c;
    for (unsigned k = 0; k < 4; ++k) {
        c.directions[k] = Vector(float(k), 0, 0);
        c.extrusions[k] = float(k) + 0.5f;
        c.cagePositions[k] = Vector(0, float(k), 0);
    }
    c.numCorners = 4;
    m.AddCageFace(c);
    ASSERT_EQ(WriteSbmFile(path, g), "");
    Bytes full;
    full.Header(4, 0, 1).U32(1).Text("A");
    full.U32(1).F32(1.0f).F32(-2.0f).F32(0.5f);
    full.U32(0).U32(0).U32(0).U32(0); // normals, tangents, binormals, UVs
    // The colour 0x80FF0000 goes out low byte first, like the other numbers in the file.
    full.U32(1).U8(0x00).U8(0x00).U8(0xFF).U8(0x80);
    // The indices are written without the shift and flag bit used in memory: 5, 6 and 7, not 10,
    // 12 and 14. The 9 in the fourth corner is left out.
    full.U32(1).U32(5).U32(6).U32(7);
    full.U32(0).U32(0).U32(0).U32(0);
    full.U32(1);
    // A cage face is grouped by kind, not by corner: three directions, then three extrusions, then
    // three cage positions.
    for (unsigned k = 0; k < 3; ++k) full.F32(float(k)).F32(0).F32(0);
    for (unsigned k = 0; k < 3; ++k) full.F32(float(k) + 0.5f);
    for (unsigned k = 0; k < 3; ++k) full.F32(0).F32(float(k)).F32(0);
    EXPECT_EQ(ReadBytes(path), full.data);
}

// Each mesh is reported before it is written, at its index times 100 divided by the count. Four
// meshes give 0, 25, 50 and 75; 100 does not occur, and an empty report closes the series.
TEST(SbmWriter, ReportsProgressPerMesh) {
    HostGeometry g(nullptr, L"g");
    for (int i = 0; i < 4; ++i) g.AddPolyMesh();
    ScratchFolder folder;
    const std::string path = folder.File("p.sbm");
    RecordingProgress progress;
    ASSERT_EQ(WriteSbmFile(path, g, &progress), "");
    const std::wstring writing = Wide("Writting SBM file " + path + " ...");
    const std::vector<RecordingProgress::Report> expected = {
        {Wide("Creating SBM file " + path + " ..."), 0}, {writing, 0}, {writing, 25}, {writing, 50}, {writing, 75}, {L"", 0}};
    EXPECT_EQ(progress.reports, expected);
}

// Failures must leave an existing file as it was and no stray file behind.
class SbmWriterFailure : public ::testing::Test {
protected:
    // Must stay above target, whose initial value asks the folder for a path; members are
    // initialised in the order they are declared.
    ScratchFolder folder;
    std::string target = folder.File("keep.sbm");
    const std::vector<unsigned char> original = {1, 2, 3, 4, 5};

    void SetUp() override { WriteBytes(target, original); }
    void ExpectTargetUntouched() {
        EXPECT_EQ(ReadBytes(target), original);
        // Listing the folder also catches a temporary file that a failed export left behind.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.sbm"});
    }
};

TEST_F(SbmWriterFailure, AnErrorDuringTheWriteKeepsTheOldFile) {
    HostGeometry g(nullptr, L"g");
    // The sound mesh comes first, so the name that cannot be converted is met in the second
    // record.
    Fill(*g.AddPolyMesh(), L"fine", 5, 1.0f);
    // A high surrogate with no low one after it.
    const wchar_t bad[] = {L'x', static_cast<wchar_t>(0xD800), 0}; // no UTF-8 form
    g.AddPolyMesh()->SetName(bad);
    EXPECT_EQ(WriteSbmFile(target, g), "bad conversion");
    ExpectTargetUntouched();
}

TEST_F(SbmWriterFailure, AFullDeviceKeepsTheOldFile) {
    // A file size limit makes writes fail as a full disk would: at the first
    // write of a large file, after several buffers have gone out on the
    // writing thread, and at the one write of a small file.
    const struct {
        uint32 positions;
        rlim_t limit;
    } cases[] = {{400000, rlim_t{64} << 10}, {400000, rlim_t{9} << 20}, {50, rlim_t{1} << 10}};
    for (const auto& c : cases) {
        HostGeometry g(nullptr, L"g");
        // The larger file would take over 80 MB and so passes 9 MiB in the middle; the small one
        // needs about 10 KB and fails at 1 KiB.
        Fill(*g.AddPolyMesh(), L"mesh", c.positions, 1.0f);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write call returns an error that the exporter can report.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Just the soft limit is lowered; with the hard limit left alone, an ordinary user may
        // raise it again afterwards.
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const std::string error = WriteSbmFile(target, g);
        // The limit and the signal handling apply to the whole process, so both are put back
        // before anything else writes a file, including the next round's target.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(error, "R/W read error " + target) << c.positions << " positions, limit " << c.limit;
        ExpectTargetUntouched();
    }
}

TEST_F(SbmWriterFailure, ATargetThatCannotBeWrittenIsRefused) {
    HostGeometry g(nullptr, L"g");
    ::chmod(target.c_str(), 0444);
    // For root the access check succeeds whatever the mode says, so the refusal could not be seen.
    if (::access(target.c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
    EXPECT_EQ(WriteSbmFile(target, g), "Cannot access file " + target);
    ExpectTargetUntouched();
}

TEST_F(SbmWriterFailure, AQuadInAnyFaceListIsRefusedBeforeTheFileIsTouched) {
    const struct {
        // The pointer type selects the version of each getter that returns writable faces, as the
        // test sets a flag through it.
        Face* (IPolyMesh::*faces)();
        const char* list;
    } cases[] = {
        {&IPolyMesh::GetPositionFaces, "position face"}, {&IPolyMesh::GetNormalFaces, "normal face"},
        {&IPolyMesh::GetTangentFaces, "tangent face"},   {&IPolyMesh::GetBinormalFaces, "binormal face"},
        {&IPolyMesh::GetUVFaces, "UV face"},
    };
    const std::string fresh = folder.File("new.sbm");
    for (const auto& c : cases) {
        HostGeometry g(nullptr, L"g");
        Fill(*g.AddPolyMesh(), L"fine", 5, 1.0f);
        IPolyMesh& mesh = *g.AddPolyMesh();
        // Six positions give four faces, so face 2, which gets the flag, is neither the first nor
        // the last.
        Fill(mesh, L"Lid", 6, 2.0f);
        (mesh.*c.faces)()[2].SetQuad(true);
        const std::string expected = std::string("Mesh \"Lid\": ") + c.list +
                                     " 2 is a quad, but the file holds triangles only (triangulate the mesh first)";
        EXPECT_EQ(WriteSbmFile(target, g), expected);
        // The second path does not exist yet. The folder check that follows shows that the refused
        // export did not create it.
        EXPECT_EQ(WriteSbmFile(fresh, g), expected);
        ExpectTargetUntouched();
    }
}

TEST(SbmWriter, AQuadIsRefusedBeforeAPipeGetsAByte) {
    // What went into a pipe cannot be taken back: the quad is found before
    // the first byte, though it lies behind several buffers of an earlier mesh.
    HostGeometry g(nullptr, L"g");
    Fill(*g.AddPolyMesh(), L"large", 400000, 1.0f);
    IPolyMesh& lid = *g.AddPolyMesh();
    Fill(lid, L"Lid", 6, 2.0f);
    // The UV faces are the last list in the record apart from the cage, so nearly everything else
    // comes before this quad.
    lid.GetUVFaces()[1].SetQuad(true);
    ScratchFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::size_t received = 0;
    // Opening a pipe for reading waits until somebody opens it for writing, so this needs a thread
    // of its own. The loop ends when read returns 0, once the last writer has closed.
    std::thread reader([&] {
        const int fd = ::open(pipe.c_str(), O_RDONLY);
        char bytes[65536];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, bytes, sizeof bytes)) > 0;)
            received += static_cast<std::size_t>(n);
        if (fd >= 0) ::close(fd);
    });
    const std::string error = WriteSbmFile(pipe, g);
    // Lets the reader go should the export never have opened the pipe.
    const int wake = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    // Closing the only writing end gives the reader its end of file, so the join below can finish.
    if (wake >= 0) ::close(wake);
    // The byte count is an ordinary variable shared with the thread; it may be looked at only
    // after this join.
    reader.join();
    EXPECT_EQ(error, "Mesh \"Lid\": UV face 1 is a quad, but the file holds triangles only (triangulate the mesh first)");
    EXPECT_EQ(received, 0u);
}

TEST_F(SbmWriterFailure, TheFirstQuadOfALargeFaceListIsFoundWhereverItLies) {
    // A list long enough to be checked in slices on several threads.
    constexpr uint32 kFaces = 2500000;
    HostGeometry g(nullptr, L"g");
    IPolyMesh& mesh = *g.AddPolyMesh();
    mesh.SetName(L"Big");
    ASSERT_TRUE(mesh.ResizePositions(3));
    // Sizing the list once and filling it in place avoids 2,500,000 separate Add calls.
    ASSERT_TRUE(mesh.ResizePositionFaces(kFaces));
    Face* faces = mesh.GetPositionFaces();
    for (uint32 i = 0; i < kFaces; ++i)
        faces[i] = MakeFace(0, 1, 2, false);
    const struct {
        std::vector<uint32> quads;
        uint32 first;
    } cases[] = {{{kFaces - 1}, kFaces - 1}, {{kFaces / 2 + 3}, kFaces / 2 + 3}, {{kFaces - 10, 7}, 7}};
    for (const auto& c : cases) {
        // The cases put a quad at the very end, just past the middle, and at two places at once.
        // With 2,499,990 and 7 both marked, face 7 must be named even if the slice holding the
        // other one finishes first.
        for (uint32 q : c.quads) faces[q].SetQuad(true);
        EXPECT_EQ(WriteSbmFile(target, g), "Mesh \"Big\": position face " + std::to_string(c.first) +
                                               " is a quad, but the file holds triangles only (triangulate the mesh first)");
        ExpectTargetUntouched();
        // The mesh is shared by all cases, so a quad left marked here would be reported in the
        // next one.
        for (uint32 q : c.quads) faces[q].SetQuad(false);
    }
}

TEST_F(SbmWriterFailure, MissingArgumentsFailWithoutTouchingAnything) {
    HostHost host(QuorvelTest::NoFolders());
    Translations table("");
    MeshExporter_SBM exporter(&host, &table);
    MeshImporter_SBM importer(&host, &table);
    HostGeometry g(nullptr, L"g");
    Fill(*g.AddPolyMesh(), L"fine", 5, 1.0f);
    HostString name, error;
    name.SetUTF8(target.c_str());
    exporter.Export(&name, nullptr, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "No geometry to write");
    // Clearing between calls makes sure that each message comes from the call just made.
    error.Clear();
    exporter.Export(nullptr, &g, &error, nullptr);
    // The path in the message is empty because there was no name to take it from.
    EXPECT_STREQ(error.GetUTF8(), "Cannot access file ");
    error.Clear();
    importer.Import(&name, false, false, false, false, nullptr, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "No geometry to read into");
    error.Clear();
    importer.Import(nullptr, false, false, false, false, &g, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "Cannot access file ");
    EXPECT_FALSE(exporter.CanExport(nullptr));
    EXPECT_FALSE(importer.CanImport(nullptr));
    // Without an error string the work still happens, or fails, quietly.
    importer.Import(&name, false, false, false, false, &g, nullptr, nullptr);
    EXPECT_EQ(g.GetNumPolyMeshes(), 1u);
    // Has to come before the next export, which succeeds and replaces the file.
    ExpectTargetUntouched();
    exporter.Export(&name, &g, nullptr, nullptr);
    HostGeometry back(nullptr, L"b");
    EXPECT_EQ(ReadSbmFile(target, back), "");
    EXPECT_EQ(back.GetNumPolyMeshes(), 1u);
}

TEST(SbmWriter, ReplacesAnExistingFileKeepingItsModeAndItsLinks) {
    ScratchFolder folder;
    const std::string target = folder.File("t.sbm");
    WriteBytes(target, {9, 9, 9});
    ::chmod(target.c_str(), 0640);
    // The link is relative, so it has to be resolved from the folder it lies in.
    ASSERT_EQ(::symlink("t.sbm", folder.File("link.sbm").c_str()), 0);
    HostGeometry g(nullptr, L"g");
    // The export goes through the link, yet the contents must change in the file it points to,
    // with no new file in the link's place.
    ASSERT_EQ(WriteSbmFile(folder.File("link.sbm"), g), "");
    EXPECT_EQ(ReadBytes(target), Bytes().Header(4, 0, 0).data);
    struct stat info {};
    // lstat does not follow links, so this shows that t.sbm itself kept mode 0640; the second call
    // below looks at the link and not at its target.
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(::lstat(folder.File("link.sbm").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.sbm", "t.sbm"}));
}

TEST(SbmWriter, CannotAccessMissingFoldersAndFolders) {
    ScratchFolder folder;
    HostGeometry g(nullptr, L"g");
    const std::string missing = folder.File("no/such/out.sbm");
    EXPECT_EQ(WriteSbmFile(missing, g), "Cannot access file " + missing);
    EXPECT_EQ(WriteSbmFile(folder.path.string(), g), "Cannot access file " + folder.path.string());
    // Neither failed export may leave anything here, not even the folders missing from the first
    // path.
    EXPECT_TRUE(folder.Names().empty());
    // Devices are written in place, never replaced.
    EXPECT_EQ(WriteSbmFile("/dev/null", g), "");
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // Renaming a finished file over the device would have turned it into a regular file.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

} // namespace
} // namespace sbm_test
