/*
 * Tests the default triangulator directly, then through HostGeometry, and finally throws random
 * broken meshes at it and at the normal operations. The usual path is to fill a source mesh, take
 * a MeshBytes snapshot, run, and compare the error text and both meshes with what was expected.
 * Two rules lie behind the checks: a successful split empties the source into the target, and a
 * failed one leaves the source byte for byte as it was. Snapshots therefore have to be taken
 * before the run. A HostGeometry owns the meshes, so references to them end with it or with
 * ReleaseMeshes.
 */
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FailingMesh.h"
#include "MeshFixtures.h"
#include "ProgressLog.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"
#include "sdk/MeshChannels.h"

using namespace QuorvelTest;

namespace {

using Face = IPolyMesh::Face;
using Triangles = std::vector<std::vector<uint32>>;

// The position indices of every target triangle.
Triangles IndicesOf(const Face* faces, uint32 n) {
    // Reads through GetIndex, which drops the flag bit, so flags need a check of their own. The
    // corner order is kept: {1, 2, 0} and {0, 1, 2} compare as different, which pins down the
    // first corner of each triangle as well as its winding.
    Triangles out;
    for (uint32 i = 0; i < n; ++i)
        out.push_back({faces[i].GetIndex(0), faces[i].GetIndex(1), faces[i].GetIndex(2)});
    return out;
}

class TriangulatorTest : public ::testing::Test {
protected:
    // The geometry keeps the mesh until the fixture goes away after the test. Tests hold this
    // reference while they add more meshes, so adding one must not move those already there.
    IPolyMesh& NewMesh(const wchar_t* name = L"Body") {
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        mesh.SetName(name);
        return mesh;
    }
    // Each call starts with an empty error string, so an empty result means success and cannot be
    // left over from an earlier run. The text is copied out before the HostString is destroyed.
    std::string RunOn(IPolyMesh& source, IPolyMesh& target, IProgressCallback* progress = nullptr) {
        HostString error;
        triangulator.Triangulate(&source, &target, &error, progress);
        return error.GetUTF8();
    }

    HostGeometry geometry{nullptr, L"m"};
    // One object serves a whole test, so switches changed in one round of a loop stay changed in
    // the next.
    Triangulator_Default triangulator{nullptr};
};

TEST_F(TriangulatorTest, PluginAnswers) {
    EXPECT_STREQ(triangulator.GetPluginName(), L"Default Triangulator");
    EXPECT_STREQ(triangulator.GetPluginDescription(), L"Quorvel's default triangulator");
    EXPECT_STREQ(triangulator.GetPluginAuthor(), L"T.Varno");
    // The 77 is a marker: the plugin has to fill in the first three fields and leave spare as the
    // caller set it.
    sVERSION v{0, 0, 0, 77};
    triangulator.GetPluginVersion(v);
    EXPECT_EQ((std::vector<int>{v.major, v.minor, v.revision, v.spare}), (std::vector<int>{3, 19, 3, 77}));
    EXPECT_EQ(triangulator.GetPluginType(), 8u);
    EXPECT_EQ(triangulator.GetPluginFileFilter(), nullptr);
    EXPECT_FALSE(triangulator.CanBeConfigured());
    EXPECT_EQ(triangulator.GetPluginData(), nullptr);
    sGUID g{};
    triangulator.GetPluginGUID(g);
    std::string text;
    GUIDToString(g, text);
    EXPECT_EQ(text, "{79057216-AA95-413F-AC3E-6C7B9A9570E6}");
    // These are the switches as constructed; the tests that leave them alone depend on both being
    // on.
    EXPECT_TRUE(triangulator.useShortestDiagonal);
    EXPECT_TRUE(triangulator.preferDiagonal02);
}

TEST_F(TriangulatorTest, SplitsAlongTheShorterDiagonalThenByUVsThenByPreference) {
    // Diagonal 0-2 is the square root of 8, about 2.83, and diagonal 1-3 the square root of 2,
    // about 1.41. In the square below both are 1.41, which hands the decision to the UVs.
    const Vector kite[4] = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(2, 2, 0), Vector(0, 1, 0)}; // 0-2 longer
    const Vector square[4] = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
    // Corner 1 is not a number, so the length of 1-3 is NaN while 0-2 is 2.83. Comparisons with
    // NaN are false, so neither diagonal counts as shorter and the UVs decide.
    const Vector nan[4] = {Vector(0, 0, 0), Vector(NAN, 0, 0), Vector(2, 2, 0), Vector(0, 1, 0)};
    const Vector2 squareUV[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    // In UV space 0-2 measures about 4.24 here and 1-3 about 1.41; long13UV swaps the two lengths.
    // A case can thus set the UVs against the preference, or against the positions.
    const Vector2 long02UV[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(3, 3), Vector2(0, 1)};
    const Vector2 long13UV[4] = {Vector2(0, 0), Vector2(3, 0), Vector2(1, 1), Vector2(0, 3)};
    // Both triangles of a pair run in the quad's own direction and share the chosen diagonal. A
    // split that turned one of them over would give a different corner order and fail.
    const Triangles along13 = {{0, 1, 3}, {3, 1, 2}};
    const Triangles along02 = {{1, 2, 0}, {0, 2, 3}};
    const struct {
        const char* what;
        const Vector* positions;
        const Vector2* uvs; // null: no UVs
        bool useShortest, prefer02;
        Triangles expected; // in corner numbers of the quad
        uint32 uvShift = 2; // corner k's UV is stored at slot (k + uvShift) % 4
    } cases[] = {
        {"shorter 1-3", kite, nullptr, true, true, along13},
        {"tie, UVs tie, default", square, squareUV, true, true, along02},
        {"tie, UVs tie, prefer 1-3", square, squareUV, true, false, along13},
        {"tie, no UVs, prefer 1-3", square, nullptr, true, false, along13},
        {"tie, UVs shorter 1-3", square, long02UV, true, true, along13},
        {"tie, UVs shorter 0-2", square, long13UV, true, false, along02},
        {"tie, UVs shorter 1-3 through UV faces of their own", square, long02UV, true, true, along13, 1},
        {"NaN is a tie", nan, long13UV, true, false, along02},
        {"lengths ignored, prefer 0-2", kite, long02UV, false, true, along02},
        {"lengths ignored, prefer 1-3", square, long13UV, false, false, along13},
    };
    // Corner k of the quad is stored at position slot (k + 2) % 4, so that a
    // corner number used as an index shows; its UV slot may differ, so that a
    // UV read through the position face shows too.
    for (const auto& c : cases) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        source.ResizePositions(4);
        for (uint32 k = 0; k < 4; ++k)
            source.SetPosition((k + 2) % 4, c.positions[k]);
        // Corner 0 sits in slot 2, corner 1 in slot 3, and so on, which makes the face {2, 3, 0,
        // 1}. With uvShift 1 the UV face below is {1, 2, 3, 0}, so the two faces disagree at every
        // corner.
        source.AddPositionFace(MakeFace({2, 3, 0, 1}));
        if (c.uvs != nullptr) {
            source.ResizeUVs(4);
            for (uint32 k = 0; k < 4; ++k)
                source.SetUV((k + c.uvShift) % 4, c.uvs[k]);
            source.AddUVFace(MakeFace({c.uvShift, (c.uvShift + 1) % 4, (c.uvShift + 2) % 4, (c.uvShift + 3) % 4}));
        }
        // Set in every round, as the triangulator still carries the values of the previous case.
        triangulator.useShortestDiagonal = c.useShortest;
        triangulator.preferDiagonal02 = c.prefer02;
        ASSERT_EQ(RunOn(source, target), "") << c.what;
        // Turns expected corner numbers into stored indices. For a cut along 1-3 and a shift of 2,
        // {0, 1, 3} becomes {2, 3, 1} and {3, 1, 2} becomes {1, 3, 0}. The UV faces must follow
        // the same cut with their own shift.
        const auto slots = [&](uint32 shift) {
            Triangles expected = c.expected;
            for (auto& t : expected)
                for (uint32& corner : t)
                    corner = (corner + shift) % 4;
            return expected;
        };
        EXPECT_EQ(IndicesOf(target.GetPositionFaces(), target.GetNumPositionFaces()), slots(2)) << c.what;
        if (c.uvs != nullptr) {
            EXPECT_EQ(IndicesOf(target.GetUVFaces(), target.GetNumUVFaces()), slots(c.uvShift)) << c.what;
        }
    }
}

// A triangle and a quad with every face list the mask asks for. Each list
// indexes its own channel with an offset of its own, so a corner taken from
// the wrong list shows; flag bits are set on corners 1-3 to show they are
// cleared.
struct FullMesh {
    // Bits to be combined into the mask for Fill. Position faces have no bit because they are
    // added whatever the mask says.
    enum List { Normal = 1, Binormal = 2, Tangent = 4, UV = 8, Cage = 16, All = 31 };

    static void Fill(IPolyMesh& m, int lists) {
        for (uint32 i = 0; i < 5; ++i) {
            m.AddPosition(Vector(float(i), float(i * i), 0));
            m.AddVertexColor(0xFF000000u + i);
        }
        // The offset and the flags also go into the fourth word of the triangle, which no corner
        // uses. That word is therefore never zero in the source, and a test can tell whether a
        // split cleared it.
        const auto add = [&](bool (IPolyMesh::*addFace)(const Face&), uint32 offset) {
            for (Face f : {MakeFace({0, 1, 2}), MakeFace({1, 2, 3, 4})}) {
                for (unsigned k = 0; k < 4; ++k)
                    f.SetIndex(k, f.GetIndex(k) + offset);
                // Starts at 1 because the lowest bit of corner 0 is the quad flag; setting it
                // there would turn the triangle into a quad.
                for (unsigned k = 1; k < 4; ++k)
                    f.corners[k] |= 1u;
                (m.*addFace)(f);
            }
        };
        add(&IPolyMesh::AddPositionFace, 0);
        if (lists & Normal) add(&IPolyMesh::AddNormalFace, 10);
        if (lists & Binormal) add(&IPolyMesh::AddBinormalFace, 20);
        if (lists & Tangent) add(&IPolyMesh::AddTangentFace, 30);
        if (lists & UV) {
            add(&IPolyMesh::AddUVFace, 40);
            // The UV faces use indices 40 to 44, so 45 UVs are just enough and 45 is the first
            // index out of range. Likewise the 15 normals below cover 10 to 14. Binormals and
            // tangents get no elements, so their faces point past empty channels, and a plain run
            // is still expected to succeed.
            for (uint32 i = 0; i < 45; ++i)
                m.AddUV(Vector2(float(i), 0));
        }
        for (uint32 i = 0; i < 15; ++i)
            m.AddNormal(Vector(0, 0, float(i)));
        if (lists & Cage) {
            // Each value names its origin: face 1, corner 2 has direction (1, 2, 1), extrusion 12
            // and cage position (1, 2, 2). The fourth slot is filled for the triangle too, so a
            // leftover in the target would be noticed.
            for (uint32 f = 0; f < 2; ++f) {
                IPolyMesh::CageFace c;
                for (unsigned k = 0; k < 4; ++k) {
                    c.directions[k] = Vector(float(f), float(k), 1);
                    c.extrusions[k] = float(10 * f + k);
                    c.cagePositions[k] = Vector(float(f), float(k), 2);
                }
                c.numCorners = f == 0 ? 3 : 4;
                m.AddCageFace(c);
            }
        }
    }
};

TEST_F(TriangulatorTest, SplitsEveryFaceListPresentAndOnlyThose) {
    // The quad (1,2,3,4) has d02 = |p3 - p1| = 8.2 and d13 = |p4 - p2| = 12.2,
    // so it is cut along 0-2.
    const Triangles positions = {{0, 1, 2}, {2, 3, 1}, {1, 3, 4}};
    // Single bits show that no list depends on another being there, and the last mask shows that
    // the other lists are split without any UVs.
    const int masks[] = {0,
                         FullMesh::All,
                         FullMesh::Normal,
                         FullMesh::Binormal,
                         FullMesh::Tangent,
                         FullMesh::UV,
                         FullMesh::Cage,
                         FullMesh::All & ~FullMesh::UV};
    for (int mask : masks) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        FullMesh::Fill(source, mask);
        // Has to be taken now: after the run the source is empty and there would be nothing left
        // to compare the vertex channels with.
        const MeshBytes sourceBytes(source);
        ASSERT_EQ(RunOn(source, target), "") << mask;
        EXPECT_TRUE(MeshBytes(source).Empty()) << mask;

        const struct {
            int list;
            const Face* (IPolyMesh::*faces)() const;
            uint32 (IPolyMesh::*count)() const;
            uint32 offset;
        } lists[] = {
            {0, &IPolyMesh::GetPositionFaces, &IPolyMesh::GetNumPositionFaces, 0},
            {FullMesh::Normal, &IPolyMesh::GetNormalFaces, &IPolyMesh::GetNumNormalFaces, 10},
            {FullMesh::Binormal, &IPolyMesh::GetBinormalFaces, &IPolyMesh::GetNumBinormalFaces, 20},
            {FullMesh::Tangent, &IPolyMesh::GetTangentFaces, &IPolyMesh::GetNumTangentFaces, 30},
            {FullMesh::UV, &IPolyMesh::GetUVFaces, &IPolyMesh::GetNumUVFaces, 40},
        };
        const IPolyMesh& out = target;
        for (const auto& l : lists) {
            // A list that the source lacks must stay empty in the target and not be filled with
            // default faces. Entry 0 stands for the position faces, which are present under every
            // mask.
            if (l.list != 0 && (mask & l.list) == 0) {
                EXPECT_EQ((out.*l.count)(), 0u) << mask;
                continue;
            }
            ASSERT_EQ((out.*l.count)(), 3u) << mask;
            // All lists follow the cut chosen from the positions. For normals, with offset 10, the
            // expected faces are {10, 11, 12}, {12, 13, 11} and {11, 13, 14}.
            Triangles expected = positions;
            for (auto& t : expected)
                for (uint32& index : t)
                    index += l.offset;
            const Face* faces = (out.*l.faces)();
            EXPECT_EQ(IndicesOf(faces, 3), expected) << mask << " offset " << l.offset;
            // Joins the three flag bits, the quad flag among them, with the whole fourth word; the
            // result is zero only if all of them are.
            for (uint32 j = 0; j < 3; ++j)
                EXPECT_EQ((faces[j].corners[0] & 1u) | (faces[j].corners[1] & 1u) | (faces[j].corners[2] & 1u) |
                              faces[j].corners[3],
                          0u);
        }

        if (mask & FullMesh::Cage) {
            ASSERT_EQ(out.GetNumCageFaces(), 3u);
            // The source corners that make up each target triangle, with the source face in from.
            // Target 1 takes corners 1, 2, 0 of face 1, so its last corner must have direction (1,
            // 0, 1) and extrusion 10.
            const unsigned picked[3][3] = {{0, 1, 2}, {1, 2, 0}, {0, 2, 3}};
            const uint32 from[3] = {0, 1, 1};
            for (uint32 j = 0; j < 3; ++j) {
                const IPolyMesh::CageFace& c = *out.GetCageFace(j);
                EXPECT_EQ(c.numCorners, 3u);
                for (unsigned k = 0; k < 3; ++k) {
                    const float f = float(from[j]), corner = float(picked[j][k]);
                    EXPECT_EQ(c.directions[k], Vector(f, corner, 1));
                    EXPECT_EQ(c.extrusions[k], 10 * f + corner);
                    EXPECT_EQ(c.cagePositions[k], Vector(f, corner, 2));
                }
                // The slot that a triangle does not use has to be zeroed, even though the source
                // had values there.
                EXPECT_EQ(c.directions[3], Vector(0, 0, 0));
                EXPECT_EQ(c.cagePositions[3], Vector(0, 0, 0));
                EXPECT_EQ(c.extrusions[3], 0.0f);
            }
        } else {
            EXPECT_EQ(out.GetNumCageFaces(), 0u);
        }

        // Vertex channels moved unchanged.
        const MeshBytes targetBytes(target);
        // The first six blocks are the vertex channels. The face lists after them are left out,
        // since a split rewrites them.
        for (std::size_t b = 0; b < 6; ++b)
            EXPECT_EQ(targetBytes.blocks[b], sourceBytes.blocks[b]) << mask << " channel " << b;
    }
}

TEST_F(TriangulatorTest, MeshesWithoutQuadsOrFacesAreMovedBitForBit) {
    for (bool withFaces : {true, false}) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        FullMesh::Fill(source, FullMesh::All);
        if (withFaces) {
            // Only triangles, with odd fourth words and flags: copied as they are.
            for (IPolyMesh::Face* f : {source.GetPositionFaces() + 1, source.GetUVFaces() + 1}) {
                // Face 1 loses its quad flag only in the position and UV lists. Normal, binormal
                // and tangent face 1 keep theirs, so this also shows that the position faces alone
                // decide whether there is anything to split.
                f->SetQuad(false);
                f->corners[3] = 0xABCDEF01;
            }
        } else {
            // The other face lists stay filled, with two faces each against no position faces.
            // Here that must not count as a length mismatch; the lists are dropped instead.
            source.ClearPositionFaces();
        }
        target.AddPosition(Vector(9, 9, 9)); // the target starts empty whatever it held
        target.AddNormalFace(MakeFace({0, 0, 0}));
        MeshBytes expected(source);
        if (!withFaces)
            for (std::size_t b = 6; b < expected.blocks.size(); ++b)
                expected.blocks[b].clear(); // nothing to triangulate: no faces come across
        ASSERT_EQ(RunOn(source, target), "");
        EXPECT_TRUE(MeshBytes(target) == expected) << withFaces;
        // For a mesh without position faces the test leaves open what remains in the source.
        if (withFaces) {
            EXPECT_TRUE(MeshBytes(source).Empty());
        }
    }
}

// Between two meshes of this library the storage itself changes hands (a
// split writes new face lists); a target of another library gets copies.
TEST_F(TriangulatorTest, MeshesOfThisLibraryHandOverTheirStorageOthersGetCopies) {
    for (bool quads : {false, true}) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        FullMesh::Fill(source, FullMesh::All);
        // Fill adds no binormals or tangents. With one of each, every channel holds data, and
        // comparing its address before and after the run means something.
        source.AddBinormal(Vector(1, 0, 0));
        source.AddTangent(Vector(0, 1, 0));
        // Clearing this one flag leaves only triangles, which selects the path that moves
        // everything without writing new faces.
        if (!quads) source.GetPositionFaces()[1].SetQuad(false);
        std::vector<const void*> storage;
        for (const MeshChannels::Channel& c : MeshChannels::kChannels)
            storage.push_back(c.read(source));
        ASSERT_EQ(RunOn(source, target), "");
        EXPECT_TRUE(MeshBytes(source).Empty());
        for (std::size_t k = 0; k < storage.size(); ++k) {
            const MeshChannels::Channel& c = MeshChannels::kChannels[k];
            // After a split only the vertex channels can keep their address, because the face
            // lists have been written anew. Without quads every list must keep it.
            if (!quads || c.role == MeshChannels::Role::Vertex) {
                EXPECT_EQ(c.read(target), storage[k]) << c.label;
            }
        }

        IPolyMesh& copySource = NewMesh();
        IPolyMesh& inner = NewMesh();
        // The wrapper is a different class from the library's own mesh, so its storage cannot be
        // taken over and the data has to be copied. The copies arrive in inner, which must then
        // match the target that took the storage.
        FailingMesh foreign(inner, "");
        FullMesh::Fill(copySource, FullMesh::All);
        copySource.AddBinormal(Vector(1, 0, 0));
        copySource.AddTangent(Vector(0, 1, 0));
        if (!quads) copySource.GetPositionFaces()[1].SetQuad(false);
        ASSERT_EQ(RunOn(copySource, foreign), "");
        EXPECT_TRUE(MeshBytes(inner) == MeshBytes(target)) << quads;
        EXPECT_TRUE(MeshBytes(copySource).Empty()) << quads;
    }
}

TEST_F(TriangulatorTest, ProgressCountsThenReportsAboutTwentyTimes) {
    // With 100 faces every fifth one is reported, giving 0, 5, up to 95. With 30 faces 30 / 20
    // rounds down to 1, so each face is reported, with whole percents such as 1 * 100 / 30 = 3.
    std::vector<int> every5, every1;
    for (int p = 0; p < 100; p += 5)
        every5.push_back(p);
    for (int i = 0; i < 30; ++i)
        every1.push_back(i * 100 / 30);
    for (uint32 faces : {100u, 30u, 1u}) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        for (int i = 0; i < 4; ++i)
            source.AddPosition(Vector(float(i), float(i % 2), 0));
        // One quad is enough to start the splitting pass; without it only the count would be
        // reported, as in the last part of this test.
        for (uint32 i = 0; i < faces; ++i)
            source.AddPositionFace(i == 0 ? MakeFace({0, 1, 2, 3}) : MakeFace({0, 1, 2}));
        ProgressLog progress;
        ASSERT_EQ(RunOn(source, target, &progress), "");
        ASSERT_FALSE(progress.reports.empty());
        EXPECT_EQ(progress.reports.front(), (ProgressLog::Report{L"Counting #tris on Body ...", 0}));
        const std::vector<int> percents = progress.PercentsOf(L"Triangulating Body ...");
        EXPECT_EQ(percents, faces == 100 ? every5 : faces == 30 ? every1 : std::vector<int>{0});
        EXPECT_EQ(progress.reports.size(), percents.size() + 1); // no closing report
    }
    // All triangles: only the count is reported.
    IPolyMesh& source = NewMesh(L"Tri");
    IPolyMesh& target = NewMesh();
    source.AddPosition(Vector(0, 0, 0));
    source.AddPositionFace(MakeFace({0, 0, 0}));
    // Refuses from the first report on, yet the run succeeds: the answer to the count is ignored
    // and no further report follows.
    ProgressLog progress(0);
    ASSERT_EQ(RunOn(source, target, &progress), "");
    EXPECT_EQ(progress.reports, (std::vector<ProgressLog::Report>{{L"Counting #tris on Tri ...", 0}}));
}

TEST_F(TriangulatorTest, RefusalAbortsWithTheSourceIntact) {
    // Report 0 is the count, whose answer is ignored; reports 1 and 2 are the two faces.
    for (int refuseAt : {0, 2}) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        FullMesh::Fill(source, FullMesh::All);
        const MeshBytes before(source);
        ProgressLog progress(refuseAt);
        EXPECT_EQ(RunOn(source, target, &progress), "Aborted by user");
        // With refusal from 0 on, the count passes and the first face stops the run, which makes
        // two reports. With refusal from 2 on, the second face stops it, which makes three.
        // Nothing may be reported after the stop.
        EXPECT_EQ(progress.reports.size(), std::size_t(refuseAt == 0 ? 2 : 3));
        EXPECT_TRUE(MeshBytes(source) == before);
    }
}

TEST_F(TriangulatorTest, OutOfMemoryTextsAndTheWholeSourceAfterAnyCopyFailure) {
    // The wording tells the two paths apart: face lists are copied when there are only triangles
    // and resized when quads are split. Vertex channels are copied on both paths, so their message
    // is the same with and without quads.
    const struct {
        const char* list;
        bool quads;
        std::string message;
    } cases[] = {
        {"PositionFaces", false, "Cannot copy mesh point faces due to out of memory"},
        {"BinormalFaces", false, "Cannot copy mesh biNormal faces due to out of memory"},
        {"TangentFaces", false, "Cannot copy mesh tangent faces due to out of memory"},
        {"NormalFaces", false, "Cannot copy mesh normal faces due to out of memory"},
        {"UVFaces", false, "Cannot copy mesh UV faces due to out of memory"},
        {"CageFaces", false, "Cannot copy mesh cage faces due to out of memory"},
        {"PositionFaces", true, "Cannot resize mesh point faces due to out of memory"},
        {"NormalFaces", true, "Cannot resize mesh normal faces due to out of memory"},
        {"BinormalFaces", true, "Cannot resize mesh biNormal faces due to out of memory"},
        {"TangentFaces", true, "Cannot resize mesh tangent faces due to out of memory"},
        {"UVFaces", true, "Cannot resize mesh UV faces due to out of memory"},
        {"CageFaces", true, "Cannot resize mesh cage faces due to out of memory"},
        {"Positions", true, "Cannot copy mesh points due to out of memory"},
        {"Normals", true, "Cannot copy mesh normals due to out of memory"},
        {"Binormals", false, "Cannot copy mesh biNormals due to out of memory"},
        {"Tangents", false, "Cannot copy mesh tangents due to out of memory"},
        {"UVs", true, "Cannot copy mesh UVs due to out of memory"},
        {"VertexColors", false, "Cannot copy mesh vcolors due to out of memory"},
    };
    for (const auto& c : cases) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& inner = NewMesh();
        FailingMesh target(inner, c.list);
        FullMesh::Fill(source, FullMesh::All);
        // Gives these two channels something to copy, as Fill leaves them empty and the cases for
        // Binormals and Tangents need a resize that matters.
        source.AddBinormal(Vector(1, 0, 0));
        source.AddTangent(Vector(0, 1, 0));
        if (!c.quads) source.GetPositionFaces()[1].SetQuad(false);
        // The source may be emptied only once everything has arrived in the target. Clearing each
        // channel right after its copy would lose data when a later one fails, and this snapshot
        // would show it.
        const MeshBytes before(source);
        EXPECT_EQ(RunOn(source, target), c.message) << c.list;
        // The source stays whole whatever failed, also after a partial copy.
        EXPECT_TRUE(MeshBytes(source) == before) << c.list;
    }
}

TEST_F(TriangulatorTest, BrokenFaceDataFailsBeforeAnythingChanges) {
    const struct {
        const char* what;
        void (*breakIt)(IPolyMesh&);
        std::string message;
    } cases[] = {
        {"position index", [](IPolyMesh& m) { m.GetPositionFaces()[1].SetIndex(3, 5); },
         "Mesh \"Body\": position face 1, corner 3 has index 5, but there are only 5 positions"},
        {"triangle position index", [](IPolyMesh& m) { m.GetPositionFaces()[0].SetIndex(2, 99); },
         "Mesh \"Body\": position face 0, corner 2 has index 99, but there are only 5 positions"},
        {"UV index of a quad", [](IPolyMesh& m) { m.GetUVFaces()[1].SetIndex(3, 45); },
         "Mesh \"Body\": UV face 1, corner 3 has index 45, but there are only 45 UVs"},
        {"UV face shaped as a triangle",
         [](IPolyMesh& m) {
             // The shape of the position face decides how many corners are read, so corner 3 is
             // checked although the UV face calls itself a triangle. The index is the word without
             // its lowest bit: 0xFFFFFFFE becomes 2147483647.
             m.GetUVFaces()[1].SetQuad(false);
             m.GetUVFaces()[1].corners[3] = 0xFFFFFFFE;
         },
         "Mesh \"Body\": UV face 1, corner 3 has index 2147483647, but there are only 45 UVs"},
        {"short UV list", [](IPolyMesh& m) { m.ResizeUVFaces(1); }, "Mesh \"Body\": 1 UV faces for 2 position faces"},
        {"long normal list",
         [](IPolyMesh& m) {
             // A list that is too long is refused just like one that is too short; the counts must
             // be equal unless the list is empty.
             m.AddNormalFace(MakeFace({0, 0, 0}));
         },
         "Mesh \"Body\": 3 normal faces for 2 position faces"},
        {"short cage", [](IPolyMesh& m) { m.ResizeCageFaces(1); }, "Mesh \"Body\": 1 cage faces for 2 position faces"},
    };
    for (const auto& c : cases) {
        IPolyMesh& source = NewMesh();
        IPolyMesh& target = NewMesh();
        FullMesh::Fill(source, FullMesh::All);
        c.breakIt(source);
        const MeshBytes before(source);
        EXPECT_EQ(RunOn(source, target), c.message) << c.what;
        EXPECT_TRUE(MeshBytes(source) == before) << c.what;
        // All checks have to come before the first write, so the target must not have received
        // even the vertex channels.
        EXPECT_TRUE(MeshBytes(target).Empty()) << c.what;
    }
}

TEST_F(TriangulatorTest, MissingMeshesFailAndAMissingErrorTextIsNoObstacle) {
    IPolyMesh& source = NewMesh();
    IPolyMesh& target = NewMesh();
    FullMesh::Fill(source, FullMesh::All);
    const MeshBytes before(source);
    HostString error;
    triangulator.Triangulate(nullptr, &target, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "No mesh to triangulate");
    // Both calls are expected to give the same text, so without clearing, the second check could
    // pass on the first call's message.
    error.Clear();
    triangulator.Triangulate(&source, nullptr, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "No mesh to triangulate");
    EXPECT_TRUE(MeshBytes(source) == before);
    // Comes last because it succeeds and empties the source. Its one triangle and one quad become
    // three triangles.
    triangulator.Triangulate(&source, &target, nullptr, nullptr);
    EXPECT_EQ(target.GetNumPositionFaces(), 3u);

    HostGeometry model(nullptr, L"m");
    FullMesh::Fill(*model.AddPolyMesh(), FullMesh::All);
    error.Clear();
    model.Triangulate(nullptr, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "No triangulator given");
    model.Triangulate(&triangulator, nullptr, nullptr);
    EXPECT_EQ(model.GetPolyMesh(0)->GetNumPositionFaces(), 3u);
}

TEST(GeometryTriangulate, ReplacesEveryMeshAndKeepsTheOneThatFails) {
    HostGeometry geometry(nullptr, L"model");
    Triangulator_Default triangulator(nullptr);
    const wchar_t* names[] = {L"A", L"B", L"C"};
    for (const wchar_t* name : names) {
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        mesh.SetName(name);
        FullMesh::Fill(mesh, FullMesh::All);
    }
    // Corner 0 also carries the quad flag. SetIndex must leave that flag alone, since the mesh,
    // once repaired below, is expected to split into three triangles.
    geometry.GetPolyMesh(1)->GetPositionFaces()[1].SetIndex(0, 70); // B is broken
    const IPolyMesh* broken = geometry.GetPolyMesh(1);
    const MeshBytes brokenBefore(*broken);
    HostString error;
    // Meshes are handled in order and the first failure ends the run: A has been replaced, B is
    // still the same object with the same bytes, and C keeps its two faces.
    geometry.Triangulate(&triangulator, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "Mesh \"B\": position face 1, corner 0 has index 70, but there are only 5 positions");
    ASSERT_EQ(geometry.GetNumPolyMeshes(), 3u);
    EXPECT_EQ(geometry.GetPolyMesh(0)->GetNumPositionFaces(), 3u);
    EXPECT_STREQ(geometry.GetPolyMesh(0)->GetName(), L"A");
    EXPECT_EQ(geometry.GetPolyMesh(1), broken);
    EXPECT_TRUE(MeshBytes(*broken) == brokenBefore);
    EXPECT_EQ(geometry.GetPolyMesh(2)->GetNumPositionFaces(), 2u); // not reached

    geometry.GetPolyMesh(1)->GetPositionFaces()[1].SetIndex(0, 1);
    error.Clear();
    // The second run meets A already split. A mesh of triangles passes through unchanged, so A
    // must still have three faces, and repeating a run after a repair does no harm. The pointer
    // broken is not used from here on, as B gets replaced.
    geometry.Triangulate(&triangulator, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "");
    for (uint32 i = 0; i < 3; ++i) {
        const IPolyMesh& mesh = *geometry.GetPolyMesh(i);
        EXPECT_STREQ(mesh.GetName(), names[i]);
        EXPECT_EQ(mesh.GetNumPositionFaces(), 3u);
        EXPECT_EQ(mesh.GetNumCageFaces(), 3u);
        EXPECT_EQ(mesh.GetNumPositions(), 5u);
        // Replacement meshes have to be tied to the geometry as well, not only take over name and
        // contents.
        EXPECT_EQ(mesh.GetGeometry(), &geometry);
    }
}

// Random small meshes with arbitrary face words and list lengths, as a file
// nobody checked might give: no operation may read or write out of bounds
// (the sanitizer build watches), and one that fails leaves its mesh alone.
TEST(HostileMeshes, NeverReachOutsideTheChannels) {
    // The fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 random(20261222);
    // n must not be zero, as it is the divisor; word therefore passes 1 for an empty channel,
    // where index 0 is already out of range.
    const auto pick = [&](uint32 n) { return uint32(random() % n); };
    // A corner word for a channel of n elements: mostly in range, sometimes
    // just past the end or anywhere; the flag bit (the quad flag in corner 0)
    // is random.
    const auto word = [&](uint32 n) -> uint32 {
        const uint32 roll = pick(16);
        // One roll in 16 gives any 31-bit index, shifted right first so that the shift below loses
        // nothing. Another gives n itself: for 4 elements that is index 4, stored as word 8 or 9.
        const uint32 index = roll == 0 ? uint32(random()) >> 1 : roll == 1 ? n : pick(n == 0 ? 1 : n);
        return (index << 1) | pick(2);
    };
    IPolyMesh::CageFace cage;
    for (unsigned k = 0; k < 4; ++k) {
        cage.directions[k] = cage.cagePositions[k] = Vector(0, 0, 1);
        cage.extrusions[k] = 1;
    }
    cage.numCorners = 3;
    HostGeometry geometry(nullptr, L"m");
    Triangulator_Default triangulator(nullptr);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        mesh.ResizePositions(pick(6));
        mesh.ResizeUVs(pick(6));
        for (uint32 i = 0; i < mesh.GetNumPositions(); ++i)
            mesh.SetPosition(i, Vector(float(pick(2)), float(pick(2)), 0)); // many ties
        for (uint32 i = 0; i < mesh.GetNumUVs(); ++i)
            mesh.SetUV(i, Vector2(float(pick(3)), float(pick(3))));
        const uint32 faces = pick(5);
        // Writes all four words of every face, so the quad flag is random too and a triangle's
        // unused word may hold nonsense. The size only steers the indices; the normal faces get 4
        // although the mesh has no normals.
        const auto fill = [&](bool (IPolyMesh::*resize)(uint32), Face* (IPolyMesh::*get)(), uint32 n, uint32 size) {
            (mesh.*resize)(n);
            for (uint32 i = 0; i < n; ++i)
                for (uint32& w : ((mesh.*get)())[i].corners)
                    w = word(size);
        };
        // One time in six the length is drawn anew from 0 to 4, which can still happen to match.
        const auto length = [&] { return pick(6) == 0 ? pick(5) : faces; }; // sometimes not matching
        fill(&IPolyMesh::ResizePositionFaces, &IPolyMesh::GetPositionFaces, faces, mesh.GetNumPositions());
        fill(&IPolyMesh::ResizeUVFaces, &IPolyMesh::GetUVFaces, length(), mesh.GetNumUVs());
        fill(&IPolyMesh::ResizeNormalFaces, &IPolyMesh::GetNormalFaces, pick(3) == 0 ? 0 : length(), 4);
        mesh.ResizeCageFaces(pick(3) == 0 ? 0 : length());
        for (uint32 i = 0; i < mesh.GetNumCageFaces(); ++i)
            mesh.SetCageFace(i, cage);

        // Each operation gets 1000 of the 3000 rounds.
        const int operation = round % 3;
        const MeshBytes before(mesh);
        HostString error;
        IPolyMesh& target = *geometry.AddPolyMesh();
        if (operation == 0) mesh.AverageNormals(error, nullptr);
        if (operation == 1) mesh.HardenNormals(error, nullptr);
        if (operation == 2) {
            triangulator.useShortestDiagonal = pick(4) != 0;
            triangulator.Triangulate(&mesh, &target, &error, nullptr);
        }
        // Only failed runs are compared with the snapshot. For successful ones the test asks no
        // more than that they stay within bounds.
        if (!error.IsEmpty()) {
            ++failures;
            EXPECT_TRUE(MeshBytes(mesh) == before) << round << ": " << error.GetUTF8();
        }
        // Ends the life of mesh and target, so neither may be used after this, and keeps 6000
        // meshes from piling up.
        geometry.ReleaseMeshes();
    }
    // Both outcomes are well represented.
    EXPECT_GT(failures, 300);
    // The limits are 10 and 90 percent of the rounds. If a change to the generator made nearly all
    // meshes valid or nearly all broken, one of the outcomes would hardly be tested, and these
    // limits would reveal it.
    EXPECT_LT(failures, 2700);
}

} // namespace
