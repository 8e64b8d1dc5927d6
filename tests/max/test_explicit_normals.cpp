/*
 * Checks the explicit normal set of a mesh: averaging by smoothing group, the explicit flags, and
 * the sizes and indices. The averaging test runs once per mask layout on the cube from BuildCube
 * and compares every corner with Expected, a direct computation that does not use the normal set.
 * The other tests set flags and indices by hand and read them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "CubeMesh.h"
#include "max/MeshNormalSpec.h"

namespace {

struct AverageCase {
    const char* name;
    // A plain function pointer, so only lambdas without captures fit here.
    DWORD (*mask)(int side);
    int normals; // distinct normals after averaging
};

// Per corner: the normalised sum of the unit face normals of the faces at
// the corner's vertex that share a bit with the corner's face.
Point3 Expected(Mesh& mesh, int f, int k) {
    const DWORD mask = mesh.faces[f].smGroup;
    // Mask 0 shares no bit with any mask, not even another 0, so the corner keeps its flat face
    // normal.
    if (mask == 0) return mesh.FaceNormal(f, TRUE);
    Point3 sum;
    for (int g = 0; g < mesh.numFaces; ++g) {
        const DWORD* v = mesh.faces[g].v;
        const bool atVertex = v[0] == mesh.faces[f].v[k] || v[1] == mesh.faces[f].v[k] || v[2] == mesh.faces[f].v[k];
        // Each triangle counts once, without weighting by area or angle, so a side whose two
        // triangles both touch the vertex counts twice. With one group, vertex 1 gets +x twice and
        // -y and -z once: (2, -1, -1) before normalising.
        if (atVertex && (mesh.faces[g].smGroup & mask) != 0) sum += mesh.FaceNormal(g, TRUE);
    }
    return sum.Normalize();
}

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

class AverageNormalsTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageNormalsTest, FollowsTheSmoothingGroups) {
    Mesh mesh;
    BuildCube(mesh, GetParam().mask);
    mesh.SpecifyNormals();
    MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    ASSERT_EQ(normalSet->GetParent(), &mesh);
    // Starts from one normal marked explicit, so the checks below show that averaging replaces
    // what was there and leaves no flag set.
    normalSet->SetNumNormals(1);
    normalSet->MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(normalSet->AverageNormals(false, 0.0f, true, nullptr));

    EXPECT_EQ(normalSet->GetNumNormals(), GetParam().normals);
    ASSERT_EQ(normalSet->GetNumFaces(), 12);
    for (int i = 0; i < normalSet->GetNumNormals(); ++i)
        EXPECT_FALSE(normalSet->GetNormalExplicit(i));
    for (int f = 0; f < 12; ++f) {
        for (int k = 0; k < 3; ++k) {
            const Point3 got = normalSet->Normal(normalSet->GetNormalIndex(f, k));
            const Point3 want = Expected(mesh, f, k);
            EXPECT_NEAR(got.x, want.x, 1e-6f);
            EXPECT_NEAR(got.y, want.y, 1e-6f);
            EXPECT_NEAR(got.z, want.z, 1e-6f);
        }
    }
}

// The cube has 8 vertices with 3 sides at each. One group gives one normal per vertex, 8 in all;
// separate groups and mask 0 give one per vertex and side, 24. The mesh has 36 corners, so the two
// triangles of a side must share normals along their diagonal even with mask 0.
INSTANTIATE_TEST_SUITE_P(Cube, AverageNormalsTest,
                         ::testing::Values(AverageCase{"OneGroup", [](int) { return DWORD(1); }, 8},
                                           AverageCase{"SixGroups", [](int s) { return DWORD(1) << s; }, 24},
                                           AverageCase{"MaskZero", [](int) { return DWORD(0); }, 24},
                                           // The x sides have bit 1, -y both bits, the others bit 2. Around a
                                           // -y corner each face sums a different set (three normals, no joining
                                           // through the -y face); around a +y corner the x side stands alone
                                           // and the other two share one normal.
                                           AverageCase{"OverlappingMasks",
                                                       [](int s) {
                                                           // Four -y vertices with three normals and four +y
                                                           // vertices with two make 12 + 8 = 20.
                                                           return s == 2 ? DWORD(3) : s < 2 ? DWORD(1) : DWORD(2);
                                                       },
                                                       20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The explicit flags of all normals as a string, '1' for explicit.
std::string Flags(const MeshNormalSpec& normalSet) {
    std::string flags;
    for (int i = 0; i < normalSet.GetNumNormals(); ++i)
        flags += normalSet.GetNormalExplicit(i) ? '1' : '0';
    return flags;
}

TEST(MeshNormalSpec, ExplicitFlagsFollowMarkingAndSizing) {
    MeshNormalSpec normalSet;
    // Marking an empty set has no lasting effect: normals added later still start out unmarked.
    normalSet.MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(normalSet.SetNumNormals(2));
    EXPECT_EQ(Flags(normalSet), "00") << "new normals are not explicit";
    ASSERT_TRUE(normalSet.SetNumNormals(3));
    normalSet.MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(normalSet.SetNumNormals(5));
    EXPECT_EQ(Flags(normalSet), "11100");
    normalSet.SetNormalExplicit(1, false);
    EXPECT_EQ(Flags(normalSet), "10100");
    // Shrinking from 10100 to two normals drops the third flag for good. Growing to four again
    // must give 1000, not bring the old 1 back as 1010.
    ASSERT_TRUE(normalSet.SetNumNormals(2));
    ASSERT_TRUE(normalSet.SetNumNormals(4));
    EXPECT_EQ(Flags(normalSet), "1000");
    BitArray selection(4);
    selection.Set(3);
    // A selection limits the change to its set bits, so normal 0 keeps its flag and only normal 3
    // gains one.
    normalSet.MakeNormalsExplicit(false, &selection, true);
    EXPECT_EQ(Flags(normalSet), "1001");
    normalSet.MakeNormalsExplicit(false, nullptr, false);
    normalSet.SetNormalExplicit(2, true);
    EXPECT_EQ(Flags(normalSet), "0010");
    normalSet.MakeNormalsExplicit(false, nullptr, true);
    selection.Set(0);
    normalSet.MakeNormalsExplicit(false, &selection, false);
    EXPECT_EQ(Flags(normalSet), "0110");
    EXPECT_FALSE(normalSet.GetNormalExplicit(4));
}

TEST(MeshNormalSpec, SizesAndIndicesAsSet) {
    Mesh mesh;
    BuildCube(mesh, [](int) { return 0u; });
    mesh.SpecifyNormals();
    MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    // Brings the normal faces in line with the mesh, one per mesh face, before any index is set.
    normalSet->CheckNormals();
    EXPECT_EQ(normalSet->GetNumFaces(), 12);
    EXPECT_FALSE(normalSet->SetNumNormals(-1));
    ASSERT_TRUE(normalSet->SetNumNormals(3));
    normalSet->GetNormalArray()[2] = Point3(0, 0, 1);
    normalSet->MakeNormalsExplicit(false, nullptr, true);
    EXPECT_TRUE(normalSet->GetNormalExplicit(2));
    // Setting an index also marks that corner as specified, and only that corner: corner 1 of the
    // same face stays unspecified.
    normalSet->SetNormalIndex(11, 2, 2);
    EXPECT_EQ(normalSet->GetNormalIndex(11, 2), 2);
    EXPECT_TRUE(normalSet->Face(11).GetSpecified(2));
    EXPECT_FALSE(normalSet->Face(11).GetSpecified(1));
    // Face 12 is one past the last, and the answer is -1 instead of a read outside the array.
    EXPECT_EQ(normalSet->GetNormalIndex(12, 0), -1);
    EXPECT_EQ(normalSet->Normal(2), Point3(0, 0, 1));

    // A copy of the mesh carries its own explicit normal set, linked to the copy.
    Mesh copy(mesh);
    ASSERT_NE(copy.GetSpecifiedNormals(), normalSet);
    EXPECT_EQ(copy.GetSpecifiedNormals()->GetParent(), &copy);
    EXPECT_EQ(copy.GetSpecifiedNormals()->GetNormalIndex(11, 2), 2);
}

} // namespace
