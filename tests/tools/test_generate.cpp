/*
 * Generates shapes into host meshes and checks them through the mesh interface. The first test
 * runs a table of shapes and sizes with all attributes on, comparing counts, then the facing of
 * every triangle, then the basis at every vertex. The second covers a mesh without normals,
 * repeatability and the refused inputs.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "generate/Shapes.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"

namespace {

using namespace QuorvelC_SDK_106;
using sbm_generate::GenerateShape;
using sbm_generate::ShapeOptions;

Vector Sub(const Vector& a, const Vector& b) { return Vector(a.x - b.x, a.y - b.y, a.z - b.z); }
// For two edges of a triangle the result is perpendicular to it and twice its area long: (1,0,0)
// and (0,1,0) give (0,0,1), and swapping them gives (0,0,-1).
Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST(Generate, ShapesHaveTheirTriangleCountsAndFaceOutward) {
    // Plane and cube grow with the square of the size: 2*7*7 = 98 and 12*3*3 = 108. The torus does
    // not go down that far: size 4 has 64 triangles, but size 1 still has 36.
    const struct {
        const char* shape;
        unsigned size;
        uint32 triangles;
    } cases[] = {
        {"plane", 1, 2},   {"plane", 7, 98},   {"cube", 1, 12},   {"cube", 3, 108},
        {"sphere", 1, 8},  {"sphere", 5, 80},  {"torus", 1, 36},  {"torus", 4, 64},
    };
    for (const auto& c : cases) {
        HostGeometry g(nullptr, L"g");
        IPolyMesh& m = *g.AddPolyMesh();
        ShapeOptions options;
        options.size = c.size;
        options.tangentBasis = true;
        options.vertexColors = true;
        ASSERT_TRUE(GenerateShape(c.shape, options, m)) << c.shape;
        const uint32 n = m.GetNumPositions();
        EXPECT_EQ(m.GetNumPositionFaces(), c.triangles) << c.shape << c.size;
        // One entry per position is required because the checks below use position indices to look
        // up normals, tangents and binormals.
        for (uint32 count : {m.GetNumNormals(), m.GetNumTangents(), m.GetNumBinormals(), m.GetNumUVs(),
                             m.GetNumVertexColors()})
            EXPECT_EQ(count, n) << c.shape;
        for (uint32 count : {m.GetNumNormalFaces(), m.GetNumTangentFaces(), m.GetNumBinormalFaces(),
                             m.GetNumUVFaces(), m.GetNumCageFaces()})
            EXPECT_EQ(count, c.triangles) << c.shape;
        EXPECT_NO_THROW(g.Validate()) << c.shape;
        for (uint32 f = 0; f < c.triangles; ++f) {
            const IPolyMesh::Face& face = *m.GetPositionFace(f);
            ASSERT_FALSE(face.IsQuad());
            // The indices are checked before they are used, since the lookups below dereference
            // what GetPosition returns.
            for (unsigned k = 0; k < 3; ++k) ASSERT_LT(face.GetIndex(k), n);
            const Vector& a = *m.GetPosition(face.GetIndex(0));
            const Vector facing = Cross(Sub(*m.GetPosition(face.GetIndex(1)), a), Sub(*m.GetPosition(face.GetIndex(2)), a));
            // Every triangle has an area and turns its front to the vertex normals.
            EXPECT_GT(Dot(facing, *m.GetNormal(face.GetIndex(0))), 0.0f) << c.shape << " face " << f;
            const IPolyMesh::CageFace& cage = *m.GetCageFace(f);
            EXPECT_EQ(cage.numCorners, 3u);
            EXPECT_GT(cage.extrusions[0], 0.0f);
        }
        for (uint32 i = 0; i < n; ++i) {
            EXPECT_NEAR(m.GetNormal(i)->Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(m.GetTangent(i)->Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(Dot(*m.GetNormal(i), *m.GetTangent(i)), 0.0f, 1e-5f);
            // A right-handed basis: the binormal is normal x tangent, not its reverse.
            const Vector nt = Cross(*m.GetNormal(i), *m.GetTangent(i));
            // Normal and tangent were just found to be perpendicular unit vectors, so nt has
            // length 1; for a unit binormal, 0.999 allows about 2.6 degrees.
            EXPECT_GT(Dot(*m.GetBinormal(i), nt), 0.999f) << c.shape << " vertex " << i;
        }
    }
}

TEST(Generate, OptionsAndRefusals) {
    HostGeometry g(nullptr, L"g");
    IPolyMesh& bare = *g.AddPolyMesh();
    ShapeOptions options;
    options.size = 2;
    options.normals = false;
    ASSERT_TRUE(GenerateShape("cube", options, bare));
    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(bare.GetNumNormals() + bare.GetNumNormalFaces() + bare.GetNumTangents() + bare.GetNumVertexColors(), 0u);
    // The cage does not depend on normals: a cube of size 2 has 12*2*2 = 48 triangles, each with a
    // cage face.
    EXPECT_EQ(bare.GetNumCageFaces(), 48u);

    // The same options give the same mesh.
    IPolyMesh& again = *g.AddPolyMesh();
    ASSERT_TRUE(GenerateShape("cube", options, again));
    // Equal counts are asserted first, so the loop cannot index past the end of the second mesh.
    ASSERT_EQ(again.GetNumPositions(), bare.GetNumPositions());
    for (uint32 i = 0; i < bare.GetNumPositions(); ++i) EXPECT_EQ(*again.GetPosition(i), *bare.GetPosition(i));

    options.size = 0;
    EXPECT_FALSE(GenerateShape("cube", options, *g.AddPolyMesh()));
    // The valid size is restored so that only the unknown shape name can cause the refusal.
    options.size = 2;
    EXPECT_FALSE(GenerateShape("teapot", options, *g.AddPolyMesh()));
}

} // namespace
