// Scene files to SBM: what each channel keeps, placement, names, polygons,
// colours and cages.
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include "ConvertFixture.h"
#include "SceneMaker.h"
#include "quorvel/sdk/Color.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace converttest {
namespace {

using namespace QuorvelC_SDK_106;

using ToSbm = ConvertFixture;

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

bool SameBits(const Vector& a, const aiVector3D& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

// A cube of six quads, each side with its own normal (hard edges).
const char* const kHardCube = R"(v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
vn 0 0 1
vn 0 -1 0
vn 0 1 0
vn -1 0 0
vn 1 0 0
f 1/1/1 4/2/1 3/3/1 2/4/1
f 5/1/2 6/2/2 7/3/2 8/4/2
f 1/1/3 2/2/3 6/3/3 5/4/3
f 4/1/4 8/2/4 7/3/4 3/4/4
f 1/1/5 5/2/5 8/3/5 4/4/5
f 2/1/6 3/2/6 7/3/6 6/4/6
)";

TEST_F(ToSbm, HardCubeKeepsOneNormalPerSideAndSplitsItsQuads) {
    Write("cube.obj", kHardCube);
    ASSERT_EQ(Sbm("convert cube.obj cube.sbm"), 0) << messages;
    const auto geometry = ReadSbm("cube.sbm");
    ASSERT_EQ(geometry->GetNumPolyMeshes(), 1u);
    const IPolyMesh& mesh = *geometry->GetPolyMesh(0);
    EXPECT_EQ(mesh.GetNumPositions(), 8u);
    EXPECT_EQ(mesh.GetNumNormals(), 6u);
    EXPECT_EQ(mesh.GetNumUVs(), 4u);
    // Six quads of four corners became twelve triangles, 36 corners.
    ASSERT_EQ(mesh.GetNumPositionFaces(), 12u);
    ASSERT_EQ(mesh.GetNumNormalFaces(), 12u);
    for (uint32 f = 0; f < 12; ++f) {
        const IPolyMesh::Face& normals = *mesh.GetNormalFace(f);
        EXPECT_FALSE(mesh.GetPositionFace(f)->IsQuad());
        EXPECT_EQ(normals.GetIndex(0), normals.GetIndex(1)) << f;
        EXPECT_EQ(normals.GetIndex(0), normals.GetIndex(2)) << f;
        EXPECT_EQ(normals.GetIndex(0), f / 2) << "both halves of a side share its normal";
    }
}

// One polygon, its area and, for a quad, the diagonal it must be split along.
struct PolygonCase {
    const char* name;
    std::vector<aiVector3D> corners;
    float area;
    uint32 diagonal[2];
};

TEST_F(ToSbm, PolygonsBecomeTrianglesCoveringThemOnceInTheirWinding) {
    const PolygonCase cases[] = {
        // Quads split along the shorter diagonal, as the baker splits them,
        // whichever corner it starts at.
        {"kite 1-3", {{0, 0, 0}, {2, -1, 0}, {4, 0, 0}, {2, 1, 0}}, 4.0f, {1, 3}},
        {"kite 0-2", {{2, -1, 0}, {4, 0, 0}, {2, 1, 0}, {0, 0, 0}}, 4.0f, {0, 2}},
        {"pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, 5.0f, {}},
        // A U whose fan from corner 0 would fold over the notch.
        {"concave U", {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, 5.0f, {}},
    };
    for (const PolygonCase& c : cases) {
        std::ostringstream obj;
        for (const aiVector3D& p : c.corners) obj << "v " << p.x << ' ' << p.y << ' ' << p.z << '\n';
        obj << 'f';
        for (std::size_t k = 1; k <= c.corners.size(); ++k) obj << ' ' << k;
        Write("polygon.obj", obj.str() + "\n");
        ASSERT_EQ(Sbm("convert polygon.obj polygon.sbm"), 0) << c.name << messages;
        const auto geometry = ReadSbm("polygon.sbm");
        const IPolyMesh& mesh = *geometry->GetPolyMesh(0);
        ASSERT_EQ(mesh.GetNumPositionFaces(), c.corners.size() - 2) << c.name;
        float area = 0.0f;
        for (uint32 f = 0; f < mesh.GetNumPositionFaces(); ++f) {
            const IPolyMesh::Face& face = *mesh.GetPositionFace(f);
            const Vector &a = *mesh.GetPosition(face.GetIndex(0)), &b = *mesh.GetPosition(face.GetIndex(1)),
                         &d = *mesh.GetPosition(face.GetIndex(2));
            const float z = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_GT(z, 0.0f) << c.name << ": triangle " << f << " turned over";
            area += std::fabs(z) / 2.0f;
            if (c.corners.size() == 4) {
                const std::set<uint32> corners{face.GetIndex(0), face.GetIndex(1), face.GetIndex(2)};
                EXPECT_TRUE(corners.count(c.diagonal[0]) && corners.count(c.diagonal[1])) << c.name;
            }
        }
        EXPECT_NEAR(area, c.area, 1e-5f) << c.name;
    }
}

// Two triangles meeting at an edge whose shared positions carry different
// colours and normals on each side; -0 and a normal that is not of unit
// length must come through unchanged where nothing moves them.
MeshData TwoTriangles() {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, -0.0f}, {0, 1, 0}, {1, 0, -0.0f}, {1, 1, 0}, {0, 1, 0}};
    mesh.normals = {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}, {0, 0.6f, 0.8f}};
    const aiColor4D red(1, 0, 0, 1), blue(0, 0, 1, 1);
    mesh.colors = {red, red, red, blue, blue, blue};
    return mesh;
}

TEST_F(ToSbm, NodesGiveUniquelyNamedPlacedMeshesAndMergeGivesOne) {
    aiMatrix4x4 moved;
    aiMatrix4x4::Translation(aiVector3D(5, 0, 0), moved);
    aiMatrix4x4 stretched;
    aiMatrix4x4::Scaling(aiVector3D(1, 1, 4), stretched);
    moved *= stretched;
    // The first node shows the mesh twice, the second places it elsewhere.
    ASSERT_EQ(WriteScene({TwoTriangles(), TwoTriangles(), TwoTriangles()},
                         {{"Part", aiMatrix4x4(), {0, 1}}, {"Moved", moved, {2}}},
                         "glb2", At("parts.glb")),
              "");
    ASSERT_EQ(Sbm("convert parts.glb parts.sbm"), 0) << messages;
    const auto geometry = ReadSbm("parts.sbm");
    ASSERT_EQ(geometry->GetNumPolyMeshes(), 3u);
    EXPECT_EQ(std::wstring(geometry->GetPolyMesh(0)->GetName()), L"Part");
    EXPECT_EQ(std::wstring(geometry->GetPolyMesh(1)->GetName()), L"Part.1");
    EXPECT_EQ(std::wstring(geometry->GetPolyMesh(2)->GetName()), L"Moved");

    // Unplaced, every corner has the bits Assimp reads from the file.
    const aiMesh& source = *ReadScene("parts.glb")->mMeshes[0];
    const IPolyMesh& still = *geometry->GetPolyMesh(0);
    ASSERT_EQ(still.GetNumPositions(), 4u);
    ASSERT_EQ(still.GetNumNormals(), 2u);
    ASSERT_EQ(still.GetNumPositionFaces(), source.mNumFaces);
    for (uint32 f = 0; f < source.mNumFaces; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned v = source.mFaces[f].mIndices[k];
            EXPECT_TRUE(SameBits(*still.GetPosition(still.GetPositionFace(f)->GetIndex(k)), source.mVertices[v]));
            EXPECT_TRUE(SameBits(*still.GetNormal(still.GetNormalFace(f)->GetIndex(k)), source.mNormals[v]));
        }
    EXPECT_EQ(Bits(still.GetPosition(1)->z), 0x80000000u) << "-0 kept";
    // The shared positions average their corners' colours.
    EXPECT_EQ(still.GetVertexColor(0), Color(1, 0, 0, 1).ToARGB());
    EXPECT_EQ(still.GetVertexColor(1), Color(0.5f, 0, 0.5f, 1).ToARGB());
    EXPECT_EQ(still.GetVertexColor(3), Color(0, 0, 1, 1).ToARGB());

    const IPolyMesh& placed = *geometry->GetPolyMesh(2);
    EXPECT_EQ(placed.GetPosition(3)->x, 6.0f);
    // Normals go through the inverse transpose and are made unit length.
    const Vector& n = *placed.GetNormal(1);
    const float length = std::sqrt(0.6f * 0.6f + 0.2f * 0.2f);
    EXPECT_NEAR(n.y, 0.6f / length, 1e-6f);
    EXPECT_NEAR(n.z, 0.2f / length, 1e-6f);
    EXPECT_NEAR(placed.GetNormal(0)->z, 1.0f, 1e-6f);

    ASSERT_EQ(Sbm("convert parts.glb merged.sbm --merge"), 0) << messages;
    const auto merged = ReadSbm("merged.sbm");
    ASSERT_EQ(merged->GetNumPolyMeshes(), 1u);
    EXPECT_EQ(std::wstring(merged->GetPolyMesh(0)->GetName()), L"parts");
    EXPECT_EQ(merged->GetPolyMesh(0)->GetNumPositionFaces(), 6u);
    EXPECT_EQ(merged->GetPolyMesh(0)->GetNumPositions(), 8u) << "the two unplaced copies weld";
}

TEST_F(ToSbm, CageFileGivesExtrusionAndDirectionPerCorner) {
    MeshData mesh = TwoTriangles(), cage = TwoTriangles(), other = TwoTriangles(), turned = cage;
    for (aiVector3D& p : cage.positions) p += aiVector3D(0, 0, 0.25f);
    other.positions.resize(3);
    other.normals.resize(3);
    other.colors.resize(3);
    turned.corners = {1, 2, 0, 3, 4, 5}; // the same counts, other corners
    ASSERT_EQ(WriteScene({mesh}, {{"Part", aiMatrix4x4(), {0}}}, "glb2", At("mesh.glb")), "");
    ASSERT_EQ(WriteScene({cage}, {{"Cage", aiMatrix4x4(), {0}}}, "glb2", At("cage.glb")), "");
    ASSERT_EQ(WriteScene({other}, {{"Other", aiMatrix4x4(), {0}}}, "glb2", At("other.glb")), "");
    ASSERT_EQ(WriteScene({turned}, {{"Turned", aiMatrix4x4(), {0}}}, "glb2", At("turned.glb")), "");
    ASSERT_EQ(Sbm("convert mesh.glb caged.sbm --cage cage.glb"), 0) << messages;
    const auto geometry = ReadSbm("caged.sbm");
    const IPolyMesh& caged = *geometry->GetPolyMesh(0);
    ASSERT_EQ(caged.GetNumCageFaces(), 2u);
    for (uint32 f = 0; f < 2; ++f) {
        const IPolyMesh::CageFace& face = *caged.GetCageFace(f);
        EXPECT_EQ(face.numCorners, 3u);
        for (unsigned k = 0; k < 3; ++k) {
            EXPECT_EQ(face.extrusions[k], 0.25f);
            EXPECT_EQ(face.directions[k].z, 1.0f);
            EXPECT_EQ(face.cagePositions[k].z, caged.GetPosition(caged.GetPositionFace(f)->GetIndex(k))->z + 0.25f);
        }
    }
    // A cage that does not fit is left out with a warning; the mesh is written.
    for (const char* unfit : {"other.glb", "turned.glb"}) {
        EXPECT_EQ(Sbm(std::string("convert mesh.glb bad.sbm --cage ") + unfit), 0) << unfit;
        EXPECT_NE(messages.find("warning: the cage of mesh \"Part\" does not match it"), std::string::npos) << messages;
        EXPECT_EQ(ReadSbm("bad.sbm")->GetPolyMesh(0)->GetNumCageFaces(), 0u) << unfit;
        EXPECT_EQ(ReadSbm("bad.sbm")->GetPolyMesh(0)->GetNumPositionFaces(), 2u) << unfit;
    }
}

// Triangles the instances of a scene's meshes make, polygons split.
std::size_t Triangles(const aiScene& scene, const aiNode& node) {
    std::size_t count = 0;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            if (mesh.mFaces[f].mNumIndices >= 3) count += mesh.mFaces[f].mNumIndices - 2;
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) count += Triangles(scene, *node.mChildren[c]);
    return count;
}

TEST_F(ToSbm, RealModelsConvertWithEveryFaceKept) {
    const char* const models[] = {"OBJ/spider.obj", "FBX/spider.fbx", "glTF2/BoxTextured-glTF/BoxTextured.gltf",
                                  "Collada/duck.dae", "PLY/cube_uv.ply", "OBJ/cube_with_vertexcolors.obj"};
    for (const char* model : models) {
        const std::string path = std::string(ASSIMP_MODELS_DIR) + "/" + model;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << path << " is missing: install assimp-testmodels (scripts/setup.sh)";
            continue;
        }
        ASSERT_EQ(Sbm("convert '" + path + "' model.sbm --tangents"), 0) << model << messages;
        const auto geometry = ReadSbm("model.sbm");
        std::size_t triangles = 0;
        for (uint32 i = 0; i < geometry->GetNumPolyMeshes(); ++i) {
            const IPolyMesh& mesh = *geometry->GetPolyMesh(i);
            triangles += mesh.GetNumPositionFaces();
            if (mesh.GetNumUVs() > 0) {
                EXPECT_EQ(mesh.GetNumTangentFaces(), mesh.GetNumPositionFaces()) << model;
            }
        }
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        ASSERT_NE(scene, nullptr) << model;
        EXPECT_EQ(triangles, Triangles(*scene, *scene->mRootNode)) << model;
        EXPECT_GT(triangles, 0u) << model;
    }
}

} // namespace
} // namespace converttest
