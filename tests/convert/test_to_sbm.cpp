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

// A flat sheet of two triangles facing +z, UVs from x and y (an island of
// its own for each, so that the exporter keeps their vertices apart), a red
// and a blue side (two positions carry both).
MeshData Sheet() {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.normals.assign(6, aiVector3D(0, 0, 1));
    for (std::size_t i = 0; i < 6; ++i)
        mesh.uvs.emplace_back(mesh.positions[i].x + (i < 3 ? 0.0f : 2.0f), mesh.positions[i].y, 0.0f);
    const aiColor4D red(1, 0, 0, 1), blue(0, 0, 1, 1);
    mesh.colors = {red, red, red, blue, blue, blue};
    return mesh;
}

Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::vector<uint32> Corners(const IPolyMesh::Face& face) {
    return {face.GetIndex(0), face.GetIndex(1), face.GetIndex(2)};
}

// Whether every corner's normal lies on the side its face turns to.
bool FacesAlongNormals(const IPolyMesh& mesh) {
    for (uint32 f = 0; f < mesh.GetNumPositionFaces(); ++f) {
        const std::vector<uint32> p = Corners(*mesh.GetPositionFace(f));
        const Vector facing = Cross(*mesh.GetPosition(p[1]) - *mesh.GetPosition(p[0]),
                                    *mesh.GetPosition(p[2]) - *mesh.GetPosition(p[0]));
        for (unsigned k = 0; k < 3; ++k)
            if (!(Dot(facing, *mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k))) > 0.0f)) return false;
    }
    return true;
}

// A node whose transform mirrors gets every face list's corners reversed:
// its faces face along their normals again, each corner keeps its UV and
// cage corner, and the tangent frame's handedness is that of a mirror image.
TEST_F(ToSbm, MirroringNodesGetTheirCornersReversed) {
    aiMatrix4x4 mirrorX, turned, stretched, tilt;
    aiMatrix4x4::Scaling(aiVector3D(-1, 1, 1), mirrorX);
    aiMatrix4x4::Scaling(aiVector3D(-1, -1, 1), turned); // two axes: a half turn
    aiMatrix4x4::Scaling(aiVector3D(2, 1, -3), stretched);
    aiMatrix4x4::RotationX(0.7f, tilt);
    const struct Node {
        const char* name;
        aiMatrix4x4 transform;
        bool mirrors;
    } nodes[] = {{"Plain", aiMatrix4x4(), false},
                 {"MirroredX", mirrorX, true},
                 {"Turned", turned, false},
                 {"StretchedMirror", tilt * stretched, true}};
    std::vector<NodeData> placed;
    for (const Node& node : nodes) placed.push_back({node.name, node.transform, {0}});
    MeshData cage = Sheet();
    for (aiVector3D& p : cage.positions) p.z += 0.25f;
    ASSERT_EQ(WriteScene({Sheet()}, placed, "glb2", At("nodes.glb")), "");
    ASSERT_EQ(WriteScene({cage}, placed, "glb2", At("cage.glb")), "");
    ASSERT_EQ(Sbm("convert nodes.glb nodes.sbm --tangents --cage cage.glb"), 0) << messages;
    const auto geometry = ReadSbm("nodes.sbm");
    ASSERT_EQ(geometry->GetNumPolyMeshes(), 4u);
    const IPolyMesh& plain = *geometry->GetPolyMesh(0);
    const auto handedness = [](const IPolyMesh& mesh, uint32 f, unsigned k) {
        const Vector& n = *mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k));
        const Vector& t = *mesh.GetTangent(mesh.GetTangentFace(f)->GetIndex(k));
        const Vector& b = *mesh.GetBinormal(mesh.GetBinormalFace(f)->GetIndex(k));
        return Dot(Cross(n, t), b) > 0.0f ? 1 : -1;
    };
    for (uint32 m = 0; m < 4; ++m) {
        SCOPED_TRACE(nodes[m].name);
        const IPolyMesh& mesh = *geometry->GetPolyMesh(m);
        ASSERT_EQ(mesh.GetNumPositionFaces(), 2u);
        ASSERT_EQ(mesh.GetNumTangentFaces(), 2u);
        ASSERT_EQ(mesh.GetNumCageFaces(), 2u);
        EXPECT_TRUE(FacesAlongNormals(mesh));
        const unsigned from[3] = {0, nodes[m].mirrors ? 2u : 1u, nodes[m].mirrors ? 1u : 2u};
        for (uint32 f = 0; f < 2; ++f) {
            const std::vector<uint32> p = Corners(*plain.GetPositionFace(f)), n = Corners(*plain.GetNormalFace(f)),
                                      t = Corners(*plain.GetUVFace(f));
            EXPECT_EQ(Corners(*mesh.GetPositionFace(f)), (std::vector<uint32>{p[from[0]], p[from[1]], p[from[2]]}));
            EXPECT_EQ(Corners(*mesh.GetNormalFace(f)), (std::vector<uint32>{n[from[0]], n[from[1]], n[from[2]]}));
            EXPECT_EQ(Corners(*mesh.GetUVFace(f)), (std::vector<uint32>{t[from[0]], t[from[1]], t[from[2]]}));
            for (unsigned k = 0; k < 3; ++k) {
                const Vector& position = *mesh.GetPosition(mesh.GetPositionFace(f)->GetIndex(k));
                const Vector offset = mesh.GetCageFace(f)->cagePositions[k] - position;
                EXPECT_NEAR(Dot(offset, *mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k))), offset.Length(), 1e-5f);
                EXPECT_EQ(handedness(mesh, f, k), (nodes[m].mirrors ? -1 : 1) * handedness(plain, f, from[k]));
            }
        }
        EXPECT_NE(messages.find(std::string("warning: mesh \"") + nodes[m].name +
                                "\": 2 positions have corners of different vertex colours"),
                  std::string::npos)
            << messages;
    }
    // Merged, each instance's faces turn on their own.
    ASSERT_EQ(Sbm("convert nodes.glb merged.sbm --merge"), 0) << messages;
    const auto merged = ReadSbm("merged.sbm");
    ASSERT_EQ(merged->GetPolyMesh(0)->GetNumPositionFaces(), 8u);
    EXPECT_TRUE(FacesAlongNormals(*merged->GetPolyMesh(0)));
    // Where the instances' positions weld depends on the bits (x = -0 is not
    // 0), so only the warning's place is certain.
    EXPECT_EQ(messages.find("sbm: warning: mesh \"nodes\": "), 0u) << messages;
    EXPECT_NE(messages.find(" positions have corners of different vertex colours; an SBM file holds one colour per "
                            "position, so each gets the mean of its corners\n"),
              std::string::npos)
        << messages;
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
                                  "Collada/duck.dae", "PLY/cube_uv.ply", "PLY/cube_binary.ply",
                                  "PLY/Wuson.ply", "OBJ/cube_with_vertexcolors.obj"};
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

// What a file holds that the conversion leaves as it is gets said: tangents
// of its own, and the unit an FBX file declares (--scale works on top of it).
TEST_F(ToSbm, FileTangentsAndUnitsAreReported) {
    ASSERT_EQ(Sbm("generate sphere mesh.sbm --size 6"), 0) << messages;
    ASSERT_EQ(Sbm("convert mesh.sbm tangents.glb --tangents"), 0) << messages;
    ASSERT_EQ(Sbm("convert tangents.glb out.sbm"), 0) << messages;
    EXPECT_NE(messages.find("warning: tangents.glb: the tangents of mesh \"sphere\" are not used; add --tangents"),
              std::string::npos)
        << messages;
    ASSERT_EQ(Sbm("convert tangents.glb out.sbm --tangents"), 0) << messages;
    EXPECT_EQ(messages.find("not used"), std::string::npos) << messages;
    EXPECT_EQ(output, "");

    // Declared in centimetres by its unit scale factor of 100: metres.
    std::filesystem::copy_file(std::string(ASSIMP_MODELS_DIR) + "/FBX/box.fbx", At("box.fbx"));
    ASSERT_EQ(Sbm("convert box.fbx plain.sbm"), 0) << messages;
    EXPECT_NE(output.find("box.fbx: 1 unit = 100 cm"), std::string::npos) << output;
    ASSERT_EQ(Sbm("convert box.fbx scaled.sbm --scale 0.5"), 0) << messages;
    const auto plain = ReadSbm("plain.sbm"), scaled = ReadSbm("scaled.sbm");
    const IPolyMesh& a = *plain->GetPolyMesh(0);
    const IPolyMesh& b = *scaled->GetPolyMesh(0);
    ASSERT_EQ(a.GetNumPositions(), b.GetNumPositions());
    for (uint32 i = 0; i < a.GetNumPositions(); ++i)
        EXPECT_EQ(b.GetPosition(i)->x, 0.5f * a.GetPosition(i)->x) << i;
}

} // namespace
} // namespace converttest
