// What the objects hold: converted positions, normals, colours and UVs, and
// the face lists that index them.

#include "ImportTestSupport.h"

namespace importtest {
namespace {

// Two triangles over four positions; every channel indexed its own way.
MeshSpec Mixed() {
    MeshSpec m;
    m.name = L"Mixed";
    m.positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
    m.faces = {Tri{0, 1, 2}, Tri{0, 2, 3}};
    m.normals = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    m.normalFaces = {Tri{2, 1, 0}, Tri{0, 0, 1}};
    m.uvs = {{0.25f, 0.75f}, {1, 0}, {0, 1}};
    m.uvFaces = {Tri{1, 2, 0}, Tri{0, 1, 1}};
    m.colours = {0xFF804020, 0x00FFFFFF, 0x12000000, 0xFF0000FF};
    return m;
}

TEST_F(ImportTest, ChannelsAreConvertedToTheHostAxesAndUnits) {
    ASSERT_EQ(Import(Write({Mixed()})), 1);
    ASSERT_EQ(Nodes().size(), 1u);
    Mesh& mesh = MeshOf(Nodes()[0]);

    // (x, y, z) becomes (x, -z, y).
    ASSERT_EQ(mesh.getNumVerts(), 4);
    EXPECT_EQ(mesh.verts[0], Point3(1, -3, 2));
    EXPECT_EQ(mesh.verts[3], Point3(-1, 3, -2));
    ASSERT_EQ(mesh.getNumFaces(), 2);
    for (int f = 0; f < 2; ++f)
        for (int e = 0; e < 3; ++e) EXPECT_EQ(mesh.faces[f].getEdgeVis(e), 1);
    EXPECT_EQ(std::vector<DWORD>(mesh.faces[1].v, mesh.faces[1].v + 3), (std::vector<DWORD>{0, 2, 3}));

    // Explicit normals, converted, with the file's own normal faces.
    const MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    ASSERT_NE(normalSet, nullptr);
    EXPECT_EQ(normalSet->GetParent(), &mesh);
    ASSERT_EQ(normalSet->GetNumNormals(), 3);
    EXPECT_EQ(normalSet->Normal(0), Point3(0, 0, 1));
    EXPECT_EQ(normalSet->Normal(2), Point3(0, -1, 0));
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(normalSet->GetNormalExplicit(k));
    ASSERT_EQ(normalSet->GetNumFaces(), 2);
    EXPECT_EQ((std::vector<int>{normalSet->GetNormalIndex(0, 0), normalSet->GetNormalIndex(0, 1),
                                normalSet->GetNormalIndex(0, 2), normalSet->GetNormalIndex(1, 0),
                                normalSet->GetNormalIndex(1, 1), normalSet->GetNormalIndex(1, 2)}),
              (std::vector<int>{2, 1, 0, 0, 0, 1}));

    // Colours: bytes times the float nearest 1/255, alpha dropped; faces are the position faces.
    ASSERT_TRUE(mesh.mapSupport(0));
    ASSERT_EQ(mesh.getNumMapVerts(0), 4);
    const float c = 0.003921569f;
    EXPECT_EQ(mesh.mapVerts(0)[0], Point3(128 * c, 64 * c, 32 * c));
    EXPECT_NEAR(mesh.mapVerts(0)[0].x, 0.50196f, 1e-5f);
    EXPECT_EQ(mesh.mapVerts(0)[1], Point3(1, 1, 1));
    EXPECT_EQ(mesh.mapVerts(0)[2], Point3(0, 0, 0));
    EXPECT_EQ(mesh.mapVerts(0)[3], Point3(0, 0, 1));
    ASSERT_EQ(mesh.getNumMapFaces(0), 2);
    EXPECT_EQ(std::vector<DWORD>(mesh.mapFaces(0)[1].t, mesh.mapFaces(0)[1].t + 3), (std::vector<DWORD>{0, 2, 3}));

    // UVs keep u and v, w = 0, with their own faces.
    ASSERT_EQ(mesh.getNumTVerts(), 3);
    EXPECT_EQ(mesh.tVerts[0], Point3(0.25f, 0.75f, 0));
    EXPECT_EQ(std::vector<DWORD>(mesh.tvFace[0].t, mesh.tvFace[0].t + 3), (std::vector<DWORD>{1, 2, 0}));
    EXPECT_EQ(std::vector<DWORD>(mesh.tvFace[1].t, mesh.tvFace[1].t + 3), (std::vector<DWORD>{0, 1, 1}));
}

TEST_F(ImportTest, NormalsWithOrWithoutTheirFaces) {
    MeshSpec ownFaces = Mixed();
    ownFaces.name = L"own";
    MeshSpec positionFaces = Mixed();
    positionFaces.name = L"shared";
    positionFaces.normals = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    positionFaces.normalFaces.clear();
    MeshSpec none = Mixed();
    none.name = L"none";
    none.normals.clear();
    none.normalFaces.clear();
    ASSERT_EQ(Import(Write({ownFaces, positionFaces, none})), 1);
    const auto nodes = Nodes();
    ASSERT_EQ(nodes.size(), 3u);

    const auto indices = [](const MeshNormalSpec& normalSet) {
        std::vector<int> out;
        for (int f = 0; f < normalSet.GetNumFaces(); ++f)
            for (int j = 0; j < 3; ++j)
                out.push_back(normalSet.GetNormalIndex(f, j));
        return out;
    };
    EXPECT_EQ(indices(*MeshOf(nodes[0]).GetSpecifiedNormals()), (std::vector<int>{2, 1, 0, 0, 0, 1}));
    // Without normal faces the corners use the position indices.
    const MeshNormalSpec& shared = *MeshOf(nodes[1]).GetSpecifiedNormals();
    EXPECT_EQ(indices(shared), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(shared.Normal(3), Point3(0, 0, -1));
    // Without normals the host averages them: none is explicit.
    const MeshNormalSpec& averaged = *MeshOf(nodes[2]).GetSpecifiedNormals();
    EXPECT_GT(averaged.GetNumNormals(), 0);
    EXPECT_EQ(averaged.GetNumFaces(), 2);
    for (int k = 0; k < averaged.GetNumNormals(); ++k) EXPECT_FALSE(averaged.GetNormalExplicit(k));
    EXPECT_TRUE(LogLines().empty());
}

// UVs without UV faces are read through the position faces, as the SDK
// reads them; UV faces without UVs, or no UVs at all, give no texture channel.
TEST_F(ImportTest, TextureCoordinatesWithTheirFacesOrThePositionFaces) {
    MeshSpec noFaces = Mixed();
    noFaces.name = L"uvs only";
    noFaces.uvs.push_back({0.5f, 0.125f});
    noFaces.uvFaces.clear();
    MeshSpec noUVs = Mixed();
    noUVs.name = L"faces only";
    noUVs.uvs.clear();
    MeshSpec noColours = Mixed();
    noColours.name = L"no colours";
    noColours.colours.clear();
    ASSERT_EQ(Import(Write({noFaces, noUVs, noColours})), 1);
    const auto nodes = Nodes();
    ASSERT_EQ(nodes.size(), 3u);

    Mesh& throughPositions = MeshOf(nodes[0]);
    ASSERT_TRUE(throughPositions.mapSupport(1));
    ASSERT_EQ(throughPositions.getNumTVerts(), 4);
    EXPECT_EQ(throughPositions.tVerts[3], Point3(0.5f, 0.125f, 0));
    ASSERT_EQ(throughPositions.getNumMapFaces(1), 2);
    for (int f = 0; f < 2; ++f)
        EXPECT_EQ(std::vector<DWORD>(throughPositions.tvFace[f].t, throughPositions.tvFace[f].t + 3),
                  std::vector<DWORD>(throughPositions.faces[f].v, throughPositions.faces[f].v + 3))
            << f;

    EXPECT_EQ(MeshOf(nodes[1]).getNumTVerts(), 0);
    EXPECT_FALSE(MeshOf(nodes[1]).mapSupport(1));
    EXPECT_FALSE(MeshOf(nodes[2]).mapSupport(0));
    EXPECT_EQ(MeshOf(nodes[2]).getNumTVerts(), 3);
    EXPECT_TRUE(LogLines().empty());  // none of these is a problem
}

// Vertex colours are read through the position faces: more colours than
// positions are kept whole, fewer are dropped (see the broken meshes).
TEST_F(ImportTest, MoreColoursThanPositionsAreKept) {
    MeshSpec m = Mixed();
    m.positions.pop_back();
    m.faces = {Tri{0, 1, 2}, Tri{0, 2, 1}};
    m.normalFaces = m.faces;
    ASSERT_EQ(m.colours.size(), 4u);
    ASSERT_EQ(Import(Write({m})), 1);
    ASSERT_EQ(Nodes().size(), 1u);
    Mesh& mesh = MeshOf(Nodes()[0]);
    ASSERT_TRUE(mesh.mapSupport(0));
    EXPECT_EQ(mesh.getNumMapVerts(0), 4);
    EXPECT_EQ(mesh.mapVerts(0)[3], Point3(0, 0, 1));
    EXPECT_TRUE(LogLines().empty());
}

} // namespace
} // namespace importtest
