#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "CubeMesh.h"
#include "max/MeshNormalSpec.h"

namespace {

struct AverageCase {
    const char* name;
    DWORD (*mask)(int side);
    int normals;  // distinct normals after averaging
};

// Per corner: the normalised sum of the unit face normals of the faces at
// the corner's vertex that share a bit with the corner's face.
Point3 Expected(Mesh& mesh, int f, int k) {
    const DWORD mask = mesh.faces[f].smGroup;
    if (mask == 0) return mesh.FaceNormal(f, TRUE);
    Point3 sum;
    for (int g = 0; g < mesh.numFaces; ++g) {
        const DWORD* v = mesh.faces[g].v;
        const bool atVertex = v[0] == mesh.faces[f].v[k] || v[1] == mesh.faces[f].v[k] || v[2] == mesh.faces[f].v[k];
        if (atVertex && (mesh.faces[g].smGroup & mask) != 0) sum += mesh.FaceNormal(g, TRUE);
    }
    return sum.Normalize();
}

void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

class AverageNormalsTest : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageNormalsTest, FollowsTheSmoothingGroups) {
    Mesh mesh;
    BuildCube(mesh, GetParam().mask);
    mesh.SpecifyNormals();
    MeshNormalSpec* spec = mesh.GetSpecifiedNormals();
    ASSERT_EQ(spec->GetParent(), &mesh);
    spec->SetNumNormals(1);
    spec->MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(spec->AverageNormals(false, 0.0f, true, nullptr));

    EXPECT_EQ(spec->GetNumNormals(), GetParam().normals);
    ASSERT_EQ(spec->GetNumFaces(), 12);
    for (int i = 0; i < spec->GetNumNormals(); ++i) EXPECT_FALSE(spec->GetNormalExplicit(i));
    for (int f = 0; f < 12; ++f) {
        for (int k = 0; k < 3; ++k) {
            const Point3 got = spec->Normal(spec->GetNormalIndex(f, k));
            const Point3 want = Expected(mesh, f, k);
            EXPECT_NEAR(got.x, want.x, 1e-6f);
            EXPECT_NEAR(got.y, want.y, 1e-6f);
            EXPECT_NEAR(got.z, want.z, 1e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cube, AverageNormalsTest,
    ::testing::Values(
        AverageCase{"OneGroup", [](int) { return DWORD(1); }, 8},
        AverageCase{"SixGroups", [](int s) { return DWORD(1) << s; }, 24},
        AverageCase{"MaskZero", [](int) { return DWORD(0); }, 24},
        // The x sides have bit 1, -y both bits, the others bit 2. Around a
        // -y corner each face sums a different set (three normals, no joining
        // through the -y face); around a +y corner the x side stands alone
        // and the other two share one normal.
        AverageCase{"OverlappingMasks", [](int s) { return s == 2 ? DWORD(3) : s < 2 ? DWORD(1) : DWORD(2); }, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// The explicit flags of all normals as a string, '1' for explicit.
std::string Flags(const MeshNormalSpec& spec) {
    std::string flags;
    for (int i = 0; i < spec.GetNumNormals(); ++i) flags += spec.GetNormalExplicit(i) ? '1' : '0';
    return flags;
}

TEST(MeshNormalSpec, ExplicitFlagsFollowMarkingAndSizing) {
    MeshNormalSpec spec;
    spec.MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(spec.SetNumNormals(2));
    EXPECT_EQ(Flags(spec), "00") << "new normals are not explicit";
    ASSERT_TRUE(spec.SetNumNormals(3));
    spec.MakeNormalsExplicit(false, nullptr, true);
    ASSERT_TRUE(spec.SetNumNormals(5));
    EXPECT_EQ(Flags(spec), "11100");
    spec.SetNormalExplicit(1, false);
    EXPECT_EQ(Flags(spec), "10100");
    ASSERT_TRUE(spec.SetNumNormals(2));
    ASSERT_TRUE(spec.SetNumNormals(4));
    EXPECT_EQ(Flags(spec), "1000");
    BitArray selection(4);
    selection.Set(3);
    spec.MakeNormalsExplicit(false, &selection, true);
    EXPECT_EQ(Flags(spec), "1001");
    spec.MakeNormalsExplicit(false, nullptr, false);
    spec.SetNormalExplicit(2, true);
    EXPECT_EQ(Flags(spec), "0010");
    spec.MakeNormalsExplicit(false, nullptr, true);
    selection.Set(0);
    spec.MakeNormalsExplicit(false, &selection, false);
    EXPECT_EQ(Flags(spec), "0110");
    EXPECT_FALSE(spec.GetNormalExplicit(4));
}

TEST(MeshNormalSpec, SizesAndIndicesAsSet) {
    Mesh mesh;
    BuildCube(mesh, [](int) { return 0u; });
    mesh.SpecifyNormals();
    MeshNormalSpec* spec = mesh.GetSpecifiedNormals();
    spec->CheckNormals();
    EXPECT_EQ(spec->GetNumFaces(), 12);
    EXPECT_FALSE(spec->SetNumNormals(-1));
    ASSERT_TRUE(spec->SetNumNormals(3));
    spec->GetNormalArray()[2] = Point3(0, 0, 1);
    spec->MakeNormalsExplicit(false, nullptr, true);
    EXPECT_TRUE(spec->GetNormalExplicit(2));
    spec->SetNormalIndex(11, 2, 2);
    EXPECT_EQ(spec->GetNormalIndex(11, 2), 2);
    EXPECT_TRUE(spec->Face(11).GetSpecified(2));
    EXPECT_FALSE(spec->Face(11).GetSpecified(1));
    EXPECT_EQ(spec->GetNormalIndex(12, 0), -1);
    EXPECT_EQ(spec->Normal(2), Point3(0, 0, 1));

    // A copy of the mesh carries its own specification, linked to the copy.
    Mesh copy(mesh);
    ASSERT_NE(copy.GetSpecifiedNormals(), spec);
    EXPECT_EQ(copy.GetSpecifiedNormals()->GetParent(), &copy);
    EXPECT_EQ(copy.GetSpecifiedNormals()->GetNormalIndex(11, 2), 2);
}

} // namespace
