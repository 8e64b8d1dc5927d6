/*
 * Tests AverageNormals and HardenNormals on small meshes by their normals, normal faces, error
 * text and progress reports. Averaging yields one normal per position and drops the normal faces;
 * hardening yields one normal and one normal face per position face. Both validate indices before
 * touching the mesh, then allocate, then walk the faces while reporting progress that may be
 * refused. The later tests pin that order by comparing mesh snapshots and counting reports.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeshFixtures.h"
#include "ProgressLog.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"

using namespace QuorvelTest;

namespace {

enum class Op { Average, Harden };
const Op kBothOps[] = {Op::Average, Op::Harden};

// Uses a fresh error string on each call, so an empty result means success. The text is copied
// into the std::string before the HostString goes away.
std::string RunOn(Op op, IPolyMesh& mesh, IProgressCallback* progress = nullptr) {
    HostString error;
    if (op == Op::Average)
        mesh.AverageNormals(error, progress);
    else
        mesh.HardenNormals(error, progress);
    return error.GetUTF8();
}

void ExpectNear(const Vector& got, const Vector& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6f) << what;
}

class NormalsTest : public ::testing::Test {
protected:
    // The mesh belongs to the fixture's geometry, so a test can create several and keep plain
    // references to them until it ends.
    IPolyMesh& NewMesh(std::initializer_list<Vector> positions) {
        IPolyMesh& mesh = *geometry.AddPolyMesh();
        for (const Vector& p : positions)
            mesh.AddPosition(p);
        return mesh;
    }
    // n faces, each the triangle 0-1-2 of a unit right triangle.
    IPolyMesh& FanMesh(uint32 n) {
        // The faces all share these positions, so n changes the number of progress steps but not
        // the resulting directions. With n = 0 the mesh has positions but no faces.
        IPolyMesh& mesh = NewMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)});
        for (uint32 i = 0; i < n; ++i)
            mesh.AddPositionFace(MakeFace({0, 1, 2}));
        return mesh;
    }
    HostGeometry geometry{nullptr, L"m"};
};

TEST_F(NormalsTest, AverageWeighsFacesByAreaAndUsesTheFirstTriangleOfAQuad) {
    // Length of (0, 2, 1), the sum of the edge cross products (0, 0, 1) and (0, 2, 0) in the "two
    // areas" case. Dividing by it gives the normals at the shared positions 0 and 1; positions 2
    // and 3 each see one face only.
    const float s5 = std::sqrt(5.0f);
    const struct {
        const char* what;
        std::initializer_list<Vector> positions;
        std::initializer_list<std::initializer_list<uint32>> faces;
        std::vector<Vector> normals;
    } cases[] = {
        {"one triangle",
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)},
         {{0, 1, 2}},
         {Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1)}},
        // Area 0.5 facing +z and area 1 facing +y share the edge 0-1: 2 : 1 towards +y.
        {"two areas",
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, -2)},
         {{0, 1, 2}, {0, 1, 3}},
         {Vector(0, 2 / s5, 1 / s5), Vector(0, 2 / s5, 1 / s5), Vector(0, 0, 1), Vector(0, 1, 0)}},
        {"bent quad",
         {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 5)},
         {{0, 1, 2, 3}},
         {Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1), Vector(0, 0, 1)}},
        // Collinear points add nothing; position 3 is touched by no face.
        {"degenerate and untouched",
         {Vector(0, 0, 0), Vector(1, 1, 1), Vector(2, 2, 2), Vector(7, 7, 7)},
         {{0, 1, 2}},
         {Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 0)}},
    };
    for (const auto& c : cases) {
        IPolyMesh& mesh = NewMesh(c.positions);
        AddFaces(mesh, &IPolyMesh::AddPositionFace, c.faces);
        // A leftover normal face, there to show that averaging removes it: the count below must
        // drop from 1 to 0.
        mesh.AddNormalFace(MakeFace({0, 0, 0}));
        ASSERT_EQ(RunOn(Op::Average, mesh), "") << c.what;
        ASSERT_EQ(mesh.GetNumNormals(), c.normals.size()) << c.what;
        EXPECT_EQ(mesh.GetNumNormalFaces(), 0u) << c.what;
        for (uint32 i = 0; i < mesh.GetNumNormals(); ++i)
            ExpectNear(*mesh.GetNormal(i), c.normals[i], c.what);
    }
}

TEST_F(NormalsTest, AverageSumsInDoublePrecision) {
    // At position 0: a face of normal (0, 1e8, 0), a million of (0, 1, 0) and
    // one of (1.01e8, 0, 0). The sum's x and y are equal only when the million
    // small terms are not lost next to the first one, as they are in floats.
    IPolyMesh& mesh = NewMesh({Vector(0, 0, 0), Vector(0, 0, 1e4f), Vector(1e4f, 0, 0), Vector(0, 0, 1),
                               Vector(1, 0, 0), Vector(0, 1e4f, 0), Vector(0, 0, 1.01e4f)});
    // The large face has to come first. Floats near 1e8 are 8 apart, so adding 1 to such a sum
    // changes nothing, whereas a million ones summed on their own would reach 1e6 exactly.
    mesh.AddPositionFace(MakeFace({0, 1, 2}));
    for (int i = 0; i < 1000000; ++i)
        mesh.AddPositionFace(MakeFace({0, 3, 4}));
    mesh.AddPositionFace(MakeFace({0, 5, 6}));
    ASSERT_EQ(RunOn(Op::Average, mesh), "");
    // The full sum is (1.01e8, 1e8 + 1e6, 0), so x equals y. Losing the small terms would give
    // about 0.711 and 0.704.
    EXPECT_FLOAT_EQ(mesh.GetNormal(0)->x, mesh.GetNormal(0)->y);
    // Equality alone would also hold for a zero or unnormalized vector; 1/sqrt(2) pins the length
    // as well.
    EXPECT_FLOAT_EQ(mesh.GetNormal(0)->x, 0.70710678f);
}

TEST_F(NormalsTest, HardenGivesEachFaceItsNormalAndKeepsFlagBits) {
    IPolyMesh& mesh = NewMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)});
    IPolyMesh::Face tri = MakeFace({0, 1, 2});
    tri.corners[1] |= 1u;        // a flag bit that must survive
    tri.corners[3] = 0xDEADBEEF; // unused word of a triangle: left as it was
    mesh.AddPositionFace(tri);
    mesh.AddPositionFace(MakeFace({0, 2, 3, 1}));
    mesh.AddPositionFace(MakeFace({1, 1, 2}));
    ASSERT_EQ(RunOn(Op::Harden, mesh), "");
    ASSERT_EQ(mesh.GetNumNormals(), 3u);
    ExpectNear(*mesh.GetNormal(0), Vector(0, 0, 1), "triangle");
    // Only corners 0, 2 and 3 count: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). The fourth corner lies off
    // that plane and has no influence.
    ExpectNear(*mesh.GetNormal(1), Vector(1, 0, 0), "quad");
    // A repeated corner has no direction, yet the face still takes a normal slot, which keeps
    // normal i paired with face i.
    ExpectNear(*mesh.GetNormal(2), Vector(0, 0, 0), "degenerate");
    ASSERT_EQ(mesh.GetNumNormalFaces(), 3u);
    EXPECT_EQ(Corners(*mesh.GetNormalFace(0)), (std::vector<uint32>{0, 1, 0, 0xDEADBEEF}));
    // A corner word is the index doubled plus a flag in the low bit. Normal 1 therefore gives 2,
    // or 3 in the first word, where the flag is set.
    EXPECT_EQ(Corners(*mesh.GetNormalFace(1)), (std::vector<uint32>{3, 2, 2, 2}));
    EXPECT_EQ(Corners(*mesh.GetNormalFace(2)), (std::vector<uint32>{4, 4, 4, 0}));
}

TEST_F(NormalsTest, EmptyMeshesAreLeftAlone) {
    for (Op op : kBothOps) {
        for (bool withPositions : {false, true}) {
            IPolyMesh& mesh = withPositions ? FanMesh(0) : NewMesh({});
            // The other way to be empty: a face without positions. Its indices point at nothing,
            // yet the call must return quietly instead of reporting an index error.
            if (!withPositions) mesh.AddPositionFace(MakeFace({0, 1, 2}));
            mesh.AddNormal(Vector(5, 5, 5));
            const MeshBytes before(mesh);
            ProgressLog progress;
            // RunOn would hide this string, so the methods are called directly: text from an
            // earlier failure must survive when there is nothing to do.
            HostString error;
            error.SetUTF8("earlier");
            (op == Op::Average) ? mesh.AverageNormals(error, &progress) : mesh.HardenNormals(error, &progress);
            EXPECT_STREQ(error.GetUTF8(), "earlier");
            EXPECT_TRUE(MeshBytes(mesh) == before);
            EXPECT_TRUE(progress.reports.empty());
        }
    }
}

TEST_F(NormalsTest, ProgressAboutTwentyTimesThenAClosingEmptyReport) {
    // With 40 faces a report comes every second face, giving 0, 5, ... 95. With 30 the step is 30
    // / 20 = 1 in integer division, so each face reports: 0, 3, 6, 10 and so on.
    std::vector<int> every5, every1;
    for (int p = 0; p < 100; p += 5)
        every5.push_back(p);
    for (int i = 0; i < 30; ++i)
        every1.push_back(i * 100 / 30);
    for (Op op : kBothOps) {
        const std::wstring text = op == Op::Average ? L"Averaging vertex normals..." : L"Hardening vertex normals...";
        for (uint32 faces : {40u, 30u}) {
            ProgressLog progress;
            ASSERT_EQ(RunOn(op, FanMesh(faces), &progress), "");
            EXPECT_EQ(progress.PercentsOf(text), faces == 40 ? every5 : every1);
            // Also keeps the size() - 2 index below from wrapping around.
            ASSERT_GE(progress.reports.size(), 3u);
            EXPECT_EQ(progress.reports.front(), (ProgressLog::Report{L"Allocating normals...", 0}));
            EXPECT_EQ(progress.reports.back(), (ProgressLog::Report{L"", 0}));
            if (op == Op::Average) {
                EXPECT_EQ(progress.reports[progress.reports.size() - 2],
                          (ProgressLog::Report{L"Averaging vertex normals (normalizing)...", 0}));
            }
        }
    }
}

TEST_F(NormalsTest, RefusalAbortsAndLeavesTheArraysAsFarAsTheRunGot) {
    // Report 0 is "Allocating normals...", report 1 the one for face 0, and
    // with 40 faces report 3 is the one for face 4.
    const struct {
        Op op;
        int refuseAt;
        // Hardening refused at report 3 stops before face 4 is handled, so faces 0 to 3 are
        // written. The arrays already have their final sizes, even when report 0 is refused.
        uint32 normals, normalFaces, facesWritten;
    } cases[] = {
        {Op::Average, 0, 3, 0, 0},  {Op::Average, 1, 3, 0, 0},  {Op::Average, 3, 3, 0, 0},
        {Op::Harden, 0, 40, 40, 0}, {Op::Harden, 1, 40, 40, 0}, {Op::Harden, 3, 40, 40, 4},
    };
    for (const auto& c : cases) {
        IPolyMesh& mesh = FanMesh(40);
        AddFaces(mesh, &IPolyMesh::AddNormalFace, {{0, 0, 0}});
        ProgressLog progress(c.refuseAt);
        EXPECT_EQ(RunOn(c.op, mesh, &progress), "Aborted by user");
        EXPECT_EQ(progress.reports.back(), (ProgressLog::Report{L"", 0}));
        // The answer to report 0 does not stop the run: refusing at 0 or at 1 gives reports 0 and
        // 1 plus the closing one, 3 in all. Refusing at 3 gives 5.
        EXPECT_EQ(progress.reports.size(), std::size_t(std::max(c.refuseAt, 1) + 2)) << c.refuseAt;
        EXPECT_EQ(mesh.GetNumNormals(), c.normals);
        EXPECT_EQ(mesh.GetNumNormalFaces(), c.normalFaces);
        for (uint32 j = 0; j < c.facesWritten; ++j)
            EXPECT_EQ(mesh.GetNormalFace(j)->GetIndex(2), j);
    }
}

TEST_F(NormalsTest, BrokenFaceIndicesFailBeforeAnythingChanges) {
    const struct {
        const char* what;
        IPolyMesh::Face face;
        std::string message;
    } cases[] = {
        {"corner 1", MakeFace({0, 3, 2}),
         "Mesh \"Body\": position face 1, corner 1 has index 3, but there are only 3 positions"},
        {"fourth corner of a quad", MakeFace({0, 1, 2, 7}),
         "Mesh \"Body\": position face 1, corner 3 has index 7, but there are only 3 positions"},
        {"largest index", MakeFace({0x7FFFFFFF, 1, 2}),
         "Mesh \"Body\": position face 1, corner 0 has index 2147483647, but there are only 3 positions"},
    };
    for (Op op : kBothOps) {
        for (const auto& c : cases) {
            // Supplies a valid face 0, so the bad one is face 1 and a run that checked indices
            // only on reaching each face would already have changed the mesh.
            IPolyMesh& mesh = FanMesh(1);
            mesh.SetName(L"Body");
            mesh.AddPositionFace(c.face);
            mesh.AddNormal(Vector(1, 2, 3));
            const MeshBytes before(mesh);
            ProgressLog progress;
            EXPECT_EQ(RunOn(op, mesh, &progress), c.message) << c.what;
            EXPECT_TRUE(MeshBytes(mesh) == before) << c.what;
            // Not even the allocation or closing report may appear, since validation comes before
            // both.
            EXPECT_TRUE(progress.reports.empty()) << c.what;
        }
    }
    // The fourth word of a triangle is not a corner.
    IPolyMesh& mesh = FanMesh(1);
    // Read as a corner, this word would be index 0x7FFFFFFF and fail the range check.
    mesh.GetPositionFaces()[0].corners[3] = 0xFFFFFFFE;
    for (Op op : kBothOps)
        EXPECT_EQ(RunOn(op, mesh), "");
}

} // namespace
