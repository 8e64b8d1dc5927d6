#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "CubeMesh.h"
#include "max/MeshNormalSpec.h"

namespace {

void ExpectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(RenderNormals, CubeFacesPointOutward) {
    Mesh mesh;
    BuildCube(mesh, [](int) { return 0u; });
    for (int f = 0; f < 12; ++f) {
        ExpectNear(mesh.FaceNormal(f, TRUE), SideNormal(f / 2));
        ExpectNear(mesh.getFaceNormal(f), SideNormal(f / 2));
        ExpectNear(mesh.FaceNormal(f, FALSE), SideNormal(f / 2) * 4.0f);
    }
}

TEST(RenderNormals, OneSmoothingGroupGivesOneNormalPerCorner) {
    Mesh mesh;
    BuildCube(mesh, [](int) { return 1u; });
    EXPECT_EQ(mesh.getRVertPtr(0), nullptr) << "not built before checkNormals";
    mesh.checkNormals(TRUE);
    for (int v = 0; v < 8; ++v) {
        const RVertex* rv = mesh.getRVertPtr(v);
        ASSERT_NE(rv, nullptr);
        EXPECT_EQ(rv->rFlags, 1u);
        EXPECT_EQ(rv->rn.getSmGroup(), 1u);
        // Each side weighs by its triangles at the corner (one or two).
        Point3 sum;
        for (int f = 0; f < 12; ++f) {
            const DWORD* c = mesh.faces[f].v;
            if (c[0] == DWORD(v) || c[1] == DWORD(v) || c[2] == DWORD(v)) sum += SideNormal(f / 2);
        }
        ExpectNear(rv->rn.getNormal(), sum.Normalize());
        EXPECT_GT(rv->rn.getNormal() % mesh.verts[v], 1.5f) << "points out of the corner";
    }
    EXPECT_EQ(mesh.getRVertPtr(8), nullptr);
}

TEST(RenderNormals, SixGroupsGiveThreeSideNormalsPerCorner) {
    Mesh mesh;
    BuildCube(mesh, [](int s) { return 1u << s; });
    mesh.checkNormals(TRUE);
    for (int v = 0; v < 8; ++v) {
        const RVertex* rv = mesh.getRVertPtr(v);
        ASSERT_EQ(rv->rFlags & NORCT_MASK, 3u);
        ASSERT_NE(rv->ern, nullptr);
        int previousSide = -1;
        for (int i = 0; i < 3; ++i) {
            const RNormal& n = rv->ern[i];
            const int side = std::countr_zero(n.getSmGroup());
            EXPECT_EQ(n.getSmGroup(), 1u << side);
            EXPECT_GT(side, previousSide) << "groups come in order of their first face";
            previousSide = side;
            EXPECT_EQ(n.getNormal(), SideNormal(side));
        }
    }
}

TEST(RenderNormals, GroupsJoinThroughSharedBitsAndMaskZeroFacesGetNone) {
    // Three faces fan around vertex 0 with masks 1, 3, 2: faces 0 and 2 share
    // no bit but join through face 1. A fourth face with mask 0 is left out;
    // vertex 5 is used only by it.
    Mesh mesh;
    mesh.setNumVerts(6);
    mesh.verts[0] = Point3(0, 0, 0);
    mesh.verts[1] = Point3(1, 0, 0);
    mesh.verts[2] = Point3(0, 1, 0);
    mesh.verts[3] = Point3(-1, 0, 1);
    mesh.verts[4] = Point3(0, -1, 1);
    mesh.verts[5] = Point3(0, 0, -1);
    mesh.setNumFaces(4);
    const DWORD corners[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}};
    const DWORD masks[4] = {1, 3, 2, 0};
    for (int f = 0; f < 4; ++f) {
        mesh.faces[f].setVerts(corners[f][0], corners[f][1], corners[f][2]);
        mesh.faces[f].setSmGroup(masks[f]);
    }
    mesh.checkNormals(TRUE);
    const RVertex* rv = mesh.getRVertPtr(0);
    ASSERT_EQ(rv->rFlags, 1u);
    EXPECT_EQ(rv->rn.getSmGroup(), 3u);
    ExpectNear(rv->rn.getNormal(),
               (mesh.getFaceNormal(0) + mesh.getFaceNormal(1) + mesh.getFaceNormal(2)).Normalize());
    EXPECT_EQ(mesh.getRVertPtr(5)->rFlags, 0u);

    // A change of geometry drops them until the next check.
    mesh.verts[1] = Point3(2, 0, 0);
    mesh.InvalidateGeomCache();
    EXPECT_EQ(mesh.getRVertPtr(0), nullptr);
}

TEST(RenderNormals, ASpecifiedNormalSharedByAllCornersIsMarked) {
    Mesh mesh;
    BuildCube(mesh, [](int) { return 1u; });
    mesh.SpecifyNormals();
    MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    normalSet->SetNumNormals(2);
    normalSet->Normal(0) = Point3(0, 0, 1);
    normalSet->Normal(1) = Point3(1, 0, 0);
    normalSet->SetNumFaces(12);
    for (int f = 0; f < 12; ++f)
        for (int k = 0; k < 3; ++k)
            normalSet->SetNormalIndex(f, k, mesh.faces[f].v[k] == 7 && f == 2 ? 1 : 0);
    mesh.checkNormals(TRUE);
    const RVertex* rv = mesh.getRVertPtr(0);
    EXPECT_EQ(rv->rFlags, SPECIFIED_NORMAL | 1u);
    EXPECT_EQ(rv->rn.getNormal(), Point3(0, 0, 1));
    // Vertex 7's corners name two normals: each is a render normal of its own.
    EXPECT_EQ(mesh.getRVertPtr(7)->rFlags, 2u);
}

// Around one vertex: specified corners are rendered with their normals (one
// render normal per distinct normal, with the masks of the faces naming it);
// the unspecified faces with a mask form smoothing groups among themselves;
// an unspecified faceted face gets nothing. All in order of first face.
TEST(RenderNormals, SpecifiedCornersKeepTheirNormalsAndGroupsServeTheRest) {
    // Faces i = (0, i + 1, next) around vertex 0 on a bumpy ring.
    Mesh mesh;
    mesh.setNumVerts(7);
    mesh.verts[0] = Point3(0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.0471976f;
        mesh.verts[i + 1] = Point3(std::cos(a), std::sin(a), i % 2 == 0 ? 0.25f : -0.5f);
    }
    const struct {
        DWORD mask;
        int normal; // -1: unspecified
    } faces[] = {{1, 0}, {2, -1}, {4, 1}, {8, 0}, {3, -1}, {0, -1}};
    mesh.setNumFaces(6);
    for (int i = 0; i < 6; ++i) {
        mesh.faces[i].setVerts(0, DWORD(i + 1), DWORD(i + 1) % 6 + 1);
        mesh.faces[i].setSmGroup(faces[i].mask);
    }
    mesh.SpecifyNormals();
    MeshNormalSpec& normalSet = *mesh.GetSpecifiedNormals();
    normalSet.SetNumNormals(2);
    normalSet.Normal(0) = Point3(0, 0, 1);
    normalSet.Normal(1) = Point3(0.6f, 0, 0.8f);
    normalSet.CheckNormals();
    for (int i = 0; i < 6; ++i)
        if (faces[i].normal >= 0)
            for (int k = 0; k < 3; ++k) normalSet.SetNormalIndex(i, k, faces[i].normal);
    mesh.checkNormals(TRUE);

    const RVertex& rv = *mesh.getRVertPtr(0);
    ASSERT_EQ(rv.rFlags, 3u);
    ASSERT_NE(rv.ern, nullptr);
    EXPECT_EQ(rv.ern[0].getNormal(), Point3(0, 0, 1));
    EXPECT_EQ(rv.ern[0].getSmGroup(), 9u);
    // Faces 1 and 4 share bit 2; face 4's bit 1 does not join face 0's normal.
    ExpectNear(rv.ern[1].getNormal(), (mesh.FaceNormal(1, TRUE) + mesh.FaceNormal(4, TRUE)).Normalize());
    EXPECT_EQ(rv.ern[1].getSmGroup(), 3u);
    EXPECT_EQ(rv.ern[2].getNormal(), Point3(0.6f, 0, 0.8f));
    EXPECT_EQ(rv.ern[2].getSmGroup(), 4u);
    // Vertex 1: face 0 (specified) and face 5 (unspecified, faceted).
    const RVertex& edge = *mesh.getRVertPtr(1);
    EXPECT_EQ(edge.rFlags, 1u);
    EXPECT_EQ(edge.rn.getNormal(), Point3(0, 0, 1));
    EXPECT_EQ(edge.rn.getSmGroup(), 1u);
}

// A vertex keeps at most 255 render normals (the count's eight bits): those
// of its first faces.
TEST(RenderNormals, AVertexKeepsItsFirst255Normals) {
    constexpr int kFaces = 300;
    Mesh mesh;
    mesh.setNumVerts(kFaces + 1);
    for (int i = 0; i < kFaces; ++i) {
        const float a = float(i) * 6.2831853f / kFaces;
        mesh.verts[i + 1] = Point3(std::cos(a), std::sin(a), 0);
    }
    mesh.setNumFaces(kFaces);
    mesh.SpecifyNormals();
    MeshNormalSpec& normalSet = *mesh.GetSpecifiedNormals();
    normalSet.SetNumNormals(kFaces);
    normalSet.CheckNormals();
    for (int i = 0; i < kFaces; ++i) {
        mesh.faces[i].setVerts(0, DWORD(i + 1), DWORD((i + 1) % kFaces + 1));
        mesh.faces[i].setSmGroup(1);
        normalSet.Normal(i) = Point3(0, float(i), 1).Normalize();
        for (int k = 0; k < 3; ++k) normalSet.SetNormalIndex(i, k, i);
    }
    mesh.checkNormals(TRUE);
    const RVertex& apex = *mesh.getRVertPtr(0);
    ASSERT_EQ(apex.NormalCount(), 255);
    EXPECT_EQ(apex.ern[0].getNormal(), normalSet.Normal(0));
    EXPECT_EQ(apex.ern[254].getNormal(), normalSet.Normal(254));
}

} // namespace
