/*
 * Checks the measures and the scaling of a single mesh: bounds with radius, cage extrusion and
 * memory use. A fixture supplies an empty mesh added to a fresh geometry, and each test fills just
 * the channels it needs. Some tests put telling values into cage corners beyond the corner count,
 * so that using such a corner would change the result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"

using namespace QuorvelC_SDK_106;

namespace {

class MeasuresTest : public ::testing::Test {
protected:
    // Must stay declared before mesh: members are initialised in declaration order, and the
    // reference is bound by calling AddPolyMesh on this object.
    HostGeometry geometry{nullptr, L"m"};
    IPolyMesh& mesh = *geometry.AddPolyMesh();
};

TEST_F(MeasuresTest, BoundsOfPositionsAndNaNs) {
    Bounds b;
    float radius = -1;
    mesh.ComputeBounds(b, radius);
    EXPECT_EQ(b.min, Vector(0, 0, 0));
    EXPECT_FALSE(b.needsUpdate);
    EXPECT_EQ(radius, 0.0f);

    mesh.AddPosition(Vector(-1, 2, 0));
    mesh.AddPosition(Vector(NAN, NAN, NAN)); // leaves the box alone
    mesh.AddPosition(Vector(3, -4, 5));
    mesh.ComputeBounds(b, radius);
    EXPECT_EQ(b.min, Vector(-1, -4, 0));
    EXPECT_EQ(b.max, Vector(3, 2, 5));
    EXPECT_EQ(b.center, Vector(1, -1, 2.5f));
    EXPECT_EQ(b.halfExtents, Vector(2, 3, 2.5f));
    EXPECT_FLOAT_EQ(radius, 7.0710678f);

    // Only NaNs: nothing was taken in, so the box derives to zero.
    mesh.ClearPositions();
    // One NaN coordinate keeps out the whole position; had y and z been taken in, the minimum
    // would hold 1 there.
    mesh.AddPosition(Vector(NAN, 1, 1));
    mesh.ComputeBounds(b, radius);
    EXPECT_EQ(b.min, Vector(0, 0, 0));
    EXPECT_EQ(b.halfExtents, Vector(0, 0, 0));
}

TEST_F(MeasuresTest, ScaleTouchesPositionsAndCageOnly) {
    mesh.AddPosition(Vector(1, -2, 3));
    mesh.AddNormal(Vector(0, 0, 1));
    IPolyMesh::CageFace c;
    c.numCorners = 3;
    for (int k = 0; k < 4; ++k) {
        c.directions[k] = Vector(0, 1, 0);
        c.extrusions[k] = 1.5f;
        c.cagePositions[k] = Vector(1, 1, 1);
    }
    mesh.AddCageFace(c);
    mesh.Scale(1.0f);
    EXPECT_EQ(*mesh.GetPosition(0), Vector(1, -2, 3));
    mesh.Scale(2.0f);
    EXPECT_EQ(*mesh.GetPosition(0), Vector(2, -4, 6));
    EXPECT_EQ(*mesh.GetNormal(0), Vector(0, 0, 1));
    const IPolyMesh::CageFace& s = *mesh.GetCageFace(0);
    EXPECT_EQ(s.cagePositions[2], Vector(2, 2, 2));
    EXPECT_EQ(s.extrusions[2], 3.0f);
    EXPECT_EQ(s.cagePositions[3], Vector(1, 1, 1)); // unused corner
    EXPECT_EQ(s.directions[0], Vector(0, 1, 0));
}

TEST_F(MeasuresTest, CageExtrusionUsesAbsoluteValuesOfUsedCorners) {
    IPolyMesh::CageFace c;
    c.numCorners = 3;
    c.extrusions[0] = -3;
    c.extrusions[1] = 2;
    c.extrusions[2] = 0;
    c.extrusions[3] = 50;
    mesh.AddCageFace(c);
    EXPECT_EQ(mesh.GetMaxCageExtrusion(), 3.0f);
    // A corner count beyond the record (as a hostile file may hold) reads no further than four corners.
    c.numCorners = 0xFFFFFFFF;
    // The fourth extrusion, 50, was ignored under a count of 3 and now counts, as the corner count
    // is capped at four.
    mesh.AddCageFace(c);
    EXPECT_EQ(mesh.GetMaxCageExtrusion(), 50.0f);
    mesh.Scale(2.0f);
    EXPECT_EQ(mesh.GetMaxCageExtrusion(), 100.0f);
}

TEST_F(MeasuresTest, MemoryUsageInMebibytes) {
    EXPECT_EQ(mesh.GetMemoryUsage(), 0.0f);
    mesh.ResizePositions(1048576);
    EXPECT_EQ(mesh.GetMemoryUsage(), 12.0f);
    // Memory follows the current element counts, so shrinking to zero takes the 12 MiB of
    // positions out of the sum.
    mesh.ResizePositions(0);
    mesh.ResizeUVs(1);
    mesh.ResizeVertexColors(1);
    mesh.ResizeUVFaces(2);
    mesh.ResizeCageFaces(1);
    mesh.ResizeTangents(1);
    // In bytes: one UV 8, one vertex color 4, two UV faces of 16 each, one cage face 116, one
    // tangent 12.
    EXPECT_FLOAT_EQ(mesh.GetMemoryUsage() * 1048576.0f, 8 + 4 + 32 + 116 + 12);
}

} // namespace
