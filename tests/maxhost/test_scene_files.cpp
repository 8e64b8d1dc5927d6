// Scene files into and out of host scenes.
#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "SceneTestSupport.h"
#include "maxscene/SceneFiles.h"

using namespace maxhost_test;

namespace {

// One model and what reading it must give. The kind holds for each geometry object in the file,
// while the counts are totals, so a vertex lost in one node and gained in another would go unseen.
struct ModelCase {
    const char* path;
    int meshNodes;
    int vertices;  // over all mesh nodes
    int faces;
    const char* kind;
};

// Counts of the models as they are: welded positions and faces.
const ModelCase kModels[] = {
    {"OBJ/spider.obj", 19, 734, 1368, "mesh"},
    {"FBX/spider.fbx", 19, 734, 1368, "mesh"},
    {"glTF2/BoxTexcoords-glTF/boxTexcoords.gltf", 1, 8, 12, "mesh"},
    {"glTF2/BoxBadNormals-glTF-Binary/BoxBadNormals.glb", 1, 8, 12, "mesh"},
    {"PLY/cube.ply", 1, 8, 6, "poly"},
    {"Collada/cube_with_2UVs.DAE", 1, 8, 12, "mesh"},
    {"3DS/cubes_with_alpha.3DS", 5, 40, 60, "mesh"},
};

// Adds up the geometry of each model through the host's own object classes. Triangle meshes and
// polygon objects are counted apart because a polygon counts once however many corners it has: the
// PLY cube has 6 faces where the triangulated cubes have 12.
TEST(SceneFiles, ReadsTestModelsOfEveryFormat) {
    for (const ModelCase& model : kModels) {
        SCOPED_TRACE(model.path);
        const std::string path = TestModel(model.path);
        MAXHOST_REQUIRE_MODEL(path, model.path);
        maxhost::Scene scene;
        ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
        int meshNodes = 0, vertices = 0, faces = 0;
        for (INode* node : scene.Nodes()) {
            Object* object = node->GetObjectRef();
            // Group nodes have no object, and lights and cameras have another superclass; none of
            // them may count as a mesh node.
            if (object == nullptr || object->SuperClassID() != GEOMOBJECT_CLASS_ID) continue;
            ++meshNodes;
            if (auto* tri = dynamic_cast<TriObject*>(object)) {
                EXPECT_STREQ(model.kind, "mesh");
                Mesh& mesh = tri->GetMesh();
                vertices += mesh.getNumVerts();
                faces += mesh.getNumFaces();
                // An index past the last vertex would be read out of bounds later on, so each
                // corner is checked and not just the totals.
                for (int f = 0; f < mesh.getNumFaces(); ++f)
                    for (int c = 0; c < 3; ++c) ASSERT_LT(mesh.faces[f].v[c], DWORD(mesh.getNumVerts()));
            } else if (auto* poly = dynamic_cast<PolyObject*>(object)) {
                EXPECT_STREQ(model.kind, "poly");
                vertices += int(poly->verts.size());
                faces += int(poly->faces.size());
            }
        }
        EXPECT_EQ(meshNodes, model.meshNodes);
        EXPECT_EQ(vertices, model.vertices);
        EXPECT_EQ(faces, model.faces);
    }
}

TEST(SceneFiles, LightsAndCamerasGetTheirHostObjects) {
    const std::string path = TestModel("Collada/cube_triangulate.dae");
    MAXHOST_REQUIRE_MODEL(path, "Collada/cube_triangulate.dae");
    maxhost::Scene scene;
    ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
    int lights = 0, cameras = 0;
    for (INode* node : scene.Nodes())
        if (Object* object = node->GetObjectRef()) {
            // Each comparison adds 1 or 0 to its count.
            lights += object->SuperClassID() == LIGHT_CLASS_ID;
            cameras += object->SuperClassID() == CAMERA_CLASS_ID;
        }
    EXPECT_EQ(lights, 2);
    EXPECT_EQ(cameras, 2);
}

// File axes (x, y, z) are host axes (x, -z, y); a polygon stays a polygon and
// exactly equal positions (0 and -0 too) become one vertex, while UVs keep
// their own faces.
TEST(SceneFiles, ChangesAxesWeldsPositionsAndKeepsPolygons) {
    ScratchFolder folder;
    const std::string path = WriteText(folder / "quad.obj",
                                       "v 1 2 3\nv 4 2 3\nv 4 5 3\nv 1 5 3\nv 1 2 3\nv -0 5 3\nv 0 5 3\n"
                                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
                                       "f 1/1 2/2 3/3 4/4\nf 5/5 4/4 6/1\nf 7/2 4/4 1/3\n");
    maxhost::Scene scene;
    ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
    ASSERT_EQ(scene.Nodes().size(), 1u);
    auto* poly = dynamic_cast<PolyObject*>(scene.Nodes()[0]->GetObjectRef());
    ASSERT_NE(poly, nullptr);
    // Position 5 repeats position 1 and takes vertex 0. Positions 6 and 7, with x as -0 and 0,
    // stay apart as vertices 4 and 5, which makes six vertices out of seven positions.
    ASSERT_EQ(poly->verts.size(), 6u);  // 1 and 5 weld; 6 and 7 differ in the sign of a zero
    EXPECT_EQ(poly->verts[0], Point3(1, -3, 2));
    EXPECT_EQ(poly->verts[2], Point3(4, -3, 5));
    ASSERT_EQ(poly->faces.size(), 3u);
    // Corners keep the file's order and name welded vertices: the file's "5 4 6" becomes 0, 3, 4
    // and its "7 4 1" becomes 5, 3, 0.
    EXPECT_EQ(poly->faces[0].corners, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(poly->faces[1].corners, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(poly->faces[2].corners, (std::vector<int>{5, 3, 0}));
    ASSERT_EQ(poly->maps.size(), 1u);
    EXPECT_EQ(poly->maps[0].channel, 1);
    const auto& uv = poly->maps[0];
    // This corner shares vertex 0 with the first corner of the quad but has the file's fifth UV,
    // not its first. The weld of positions must therefore not merge UVs, and a UV has to be looked
    // up through the map's own polygons.
    EXPECT_EQ(uv.verts[std::size_t(uv.polygons[1][0])], Point3(0.5f, 0.5f, 0));
    EXPECT_EQ(uv.verts[std::size_t(uv.polygons[0][2])], Point3(1, 1, 0));

    // The converted object belongs to the test and is freed here, while the polygon object stays
    // with its node.
    std::unique_ptr<Object> tri(poly->ConvertToType(0, kTriObjectClassID));
    ASSERT_NE(dynamic_cast<TriObject*>(tri.get()), nullptr);
    // The quad gives two triangles and the two triangles one each, so four.
    EXPECT_EQ(static_cast<TriObject*>(tri.get())->GetMesh().getNumFaces(), 4);
}

TEST(SceneFiles, NodeWithSeveralMeshesGetsOneChildPerMesh) {
    ScratchFolder folder;
    // Both faces belong to one object but use two materials, and Assimp makes a mesh for each
    // material. The node itself then holds no object and its two children carry the meshes.
    const std::string path = WriteText(folder / "two.obj",
                                       "o thing\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                       "usemtl red\nf 1 2 3\nusemtl blue\nf 2 4 3\n");
    maxhost::Scene scene;
    ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
    INode* thing = scene.FindNode(L"thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetObjectRef(), nullptr);
    ASSERT_EQ(thing->NumberOfChildren(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_NE(dynamic_cast<TriObject*>(thing->GetChildNode(i)->GetObjectRef()), nullptr);
}

// A scene of two nodes: a box with hard edges, UVs and colours, turned and
// moved, and under it a smooth tent; every corner's world position, render
// normal, UV and colour survive a save and a read in every format. `first`
// goes before the box's own transform.
void AddBox(maxhost::Scene& scene, const Matrix3& first = Matrix3()) {
    TriObject* box = CreateNewTriObject();
    Mesh& m = box->GetMesh();
    m.setNumVerts(8);
    // The bits of i pick the side of each axis: bit 0 for x, bit 1 for y and bit 2 for z. Vertex
    // 5, binary 101, is (1.5, -1, 2).
    for (int i = 0; i < 8; ++i) m.verts[i] = Point3(i & 1 ? 1.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 2.0f : 0.0f);
    // Each side is wound so that its normal points out of the box. The first, 0 2 3 1, is the
    // bottom and faces -z.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Opposite sides share a smoothing group but no vertex, so nothing is averaged across an edge
    // and every edge of the box stays hard.
    const DWORD groups[6] = {1, 1, 2, 2, 4, 4};
    m.setNumFaces(12);
    // Map channel 0 holds vertex colours in the host. It gets six entries, one for each side,
    // apart from the four UVs that all sides share.
    m.setMapSupport(0);
    m.setNumMapVerts(0, 6);
    m.setNumTVerts(4);
    const Point3 uvs[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) m.setTVert(i, uvs[i]);
    for (int q = 0; q < 6; ++q) {
        // A step of 0.2 is 51/255, so formats that store colours as bytes give back the same
        // value. Side 2 is (0.4, 0.4, 0.6).
        m.mapVerts(0)[q] = Point3(0.2f * float(q), 0.4f, 0.2f * float(5 - q));  // whole 255ths
        // Splits a quad along the diagonal from its corner 0 to its corner 2, into faces 2q and 2q
        // + 1. For q = 1 and t = 1 that is face 3 with vertices 4, 7, 6.
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int t = 0; t < 2; ++t) {
            Face& face = m.faces[2 * q + t];
            face.setVerts(quads[q][tris[t][0]], quads[q][tris[t][1]], quads[q][tris[t][2]]);
            face.setSmGroup(groups[q]);
            // UVs go by the corner's place in the quad and not by its vertex, so each side shows
            // the whole texture square.
            m.tvFace[2 * q + t].setTVerts(tris[t][0], tris[t][1], tris[t][2]);
            m.mapFaces(0)[2 * q + t].setTVerts(q, q, q);
        }
    }
    INode* node = scene.CreateNode(L"box", box);
    // The host multiplies row vectors, so the leftmost matrix acts first. A mirror passed as
    // `first` flips the box about its own origin and leaves the move to (3, 1, 0.5) as it is.
    node->SetNodeTM(0, first * Matrix3::RotationZ(std::numbers::pi_v<float> / 2) *
                           Matrix3::Translation(Point3(3, 1, 0.5f)));

    // Two slopes that meet in a ridge at y = 1, z = 1, all in one smoothing group: the normals at
    // ridge vertices 2 and 3 are the average of both slopes. The tent has no UVs or colours, so it
    // also covers a mesh without them.
    TriObject* tent = CreateNewTriObject();
    Mesh& t = tent->GetMesh();
    t.setNumVerts(6);
    const Point3 tv[6] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 1}, {2, 1, 1}, {0, 2, 0}, {2, 2, 0}};
    for (int i = 0; i < 6; ++i) t.verts[i] = tv[i];
    t.setNumFaces(4);
    const int tf[4][3] = {{0, 1, 3}, {0, 3, 2}, {2, 3, 5}, {2, 5, 4}};
    for (int f = 0; f < 4; ++f) {
        t.faces[f].setVerts(tf[f][0], tf[f][1], tf[f][2]);
        t.faces[f].setSmGroup(1);
    }
    INode* child = scene.CreateNode(L"tent", tent, node);
    child->SetNodeTM(0, Matrix3::Translation(Point3(-4, 0, 1)));
}

// Also when the box is mirrored: formats without a node tree get the
// scene in world space, with the mirrored faces' corners reversed, or their
// render normals would point inwards.
TEST(SceneFiles, SaveAndReadKeepPositionsNormalsUvsAndColours) {
    for (const bool mirrored : {false, true}) {
        maxhost::Scene original;
        // Scaling one axis by -1 turns the winding of every face of the box around, which is the
        // case the reversed corners are for.
        AddBox(original, mirrored ? Matrix3::Scaling(Point3(1, -1, 1)) : Matrix3());
        // Taken once, before any write. Should a writer change the scene it is given, the formats
        // after it would no longer match.
        const std::vector<CornerRecord> expected = SceneCorners(original);
        for (const std::string& extension : maxscene::WritableSceneExtensions()) {
            SCOPED_TRACE(extension + (mirrored ? " mirrored" : ""));
            ScratchFolder folder;
            const std::string path = folder / ("out." + extension);
            ASSERT_EQ(maxscene::WriteSceneFile(path, original), "");
            maxhost::Scene back;
            ASSERT_EQ(maxscene::ReadSceneFile(path, back), "");
            std::vector<CornerRecord> got = SceneCorners(back);
            EXPECT_EQ(got, expected);
            // A name with a leading dot is taken for a scratch file of the writer; none may remain
            // beside the result after a save that worked.
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                EXPECT_NE(entry.path().filename().string()[0], '.') << "scratch left: " << entry.path();
        }
    }
}

// A mesh with an explicit normal set is written with its normals, not the
// render normals of its smoothing groups.
TEST(SceneFiles, WritesSpecifiedNormals) {
    maxhost::Scene scene;
    AddBox(scene);
    INode* box = scene.FindNode(L"box");
    // Without the box's turn and move, the normals in the file differ from the ones set here by
    // the change of axes alone.
    box->SetNodeTM(0, Matrix3());
    Mesh& mesh = static_cast<TriObject*>(box->GetObjectRef())->GetMesh();
    // The mesh has no normal set until it is asked to specify normals, so this comes before the
    // set is fetched. The counts follow, and then the indices that depend on them.
    mesh.SpecifyNormals();
    MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    normalSet->SetNumFaces(mesh.getNumFaces());
    normalSet->SetNumNormals(2);
    normalSet->Normal(0) = Point3(0, 0, 1);
    normalSet->Normal(1) = Point3(0, -1, 0);
    // Even faces get normal 0 and odd faces normal 1, so the two triangles of each flat side
    // disagree. Smoothing groups could not produce that, and render normals written by mistake are
    // sure to be noticed.
    for (int f = 0; f < mesh.getNumFaces(); ++f)
        for (int c = 0; c < 3; ++c)
            normalSet->SetNormalIndex(f, c, f % 2);
    ScratchFolder folder;
    const std::string path = folder / "specified.glb";
    ASSERT_EQ(maxscene::WriteSceneFile(path, scene), "");
    Assimp::Importer importer;
    // With no post-processing flags Assimp neither makes up normals nor joins vertices, so the
    // test sees what was written.
    const aiScene* file = importer.ReadFile(path, 0);
    ASSERT_NE(file, nullptr);
    const aiMesh* written = nullptr;
    for (unsigned m = 0; m < file->mNumMeshes; ++m)
        if (std::string(file->mMeshes[m]->mName.C_Str()) == "box") written = file->mMeshes[m];
    ASSERT_NE(written, nullptr);
    ASSERT_NE(written->mNormals, nullptr);
    // Host +z is file +y, host -y is file +z.
    for (unsigned f = 0; f < written->mNumFaces; ++f)
        for (unsigned c = 0; c < 3; ++c) {
            // The parity check below counts on the writer keeping the order of the faces; the
            // vertices may be in any order, as they are reached through the face's indices.
            const aiVector3D n = written->mNormals[written->mFaces[f].mIndices[c]];
            EXPECT_EQ(n, f % 2 == 0 ? aiVector3D(0, 1, 0) : aiVector3D(0, 0, 1)) << f;
        }
}

// Every corner of a file as Assimp reads it: position and normal, -0 as +0,
// polygons fanned from their first corner as the host fans them.
std::multiset<std::array<float, 6>> FileCornerNormals(const std::string& path) {
    // The importer owns the scene and frees it on return, which is why the numbers are copied out.
    // Positions are the meshes' own with no node transform applied, so two files compare only if
    // their nodes leave the meshes in place.
    Assimp::Importer importer;
    const aiScene* file = importer.ReadFile(path, 0);
    std::multiset<std::array<float, 6>> out;
    // An unreadable file gives an empty set, the same as a file without normals; callers have to
    // check for that.
    if (file == nullptr) return out;
    const auto z = [](float v) { return v == 0.0f ? 0.0f : v; };
    for (unsigned m = 0; m < file->mNumMeshes; ++m) {
        const aiMesh& mesh = *file->mMeshes[m];
        if (mesh.mNormals == nullptr) continue;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            // A polygon of n corners gives n - 2 triangles: a quad gives 0 1 2 and 0 2 3, so six
            // records. Points and lines give none, and t + 1 < n avoids the wrap that n - 1 would
            // have at zero.
            for (unsigned t = 1; t + 1 < face.mNumIndices; ++t)
                for (unsigned i : {face.mIndices[0], face.mIndices[t], face.mIndices[t + 1]}) {
                    const aiVector3D p = mesh.mVertices[i], n = mesh.mNormals[i];
                    out.insert({z(p.x), z(p.y), z(p.z), z(n.x), z(n.y), z(n.z)});
                }
        }
    }
    // As a multiset the result does not depend on the order of meshes or faces, but a corner that
    // is lost or doubled still shows.
    return out;
}

// The corners of `corners` whose normal is zero.
std::multiset<std::array<float, 6>> ZeroNormalCorners(const std::multiset<std::array<float, 6>>& corners) {
    std::multiset<std::array<float, 6>> out;
    for (const auto& c : corners)
        if (c[3] == 0 && c[4] == 0 && c[5] == 0) out.insert(c);
    return out;
}

// A file's normals come in as the meshes' explicit normals and go out again
// corner for corner (OBJ keeps every number; the glTF writer makes normals
// unit length), zero normals where the file has them and nowhere else.
TEST(SceneFiles, SavedFilesKeepEveryCornersNormal) {
    ScratchFolder folder;
    // The last side, at x = 1, uses the sixth normal, which is zero. Of the 36 corners of the
    // fanned cube, 6 must therefore have a zero normal.
    const std::string cube = WriteText(folder / "cube.obj",
                                       "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                       "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 0 0 0\n"
                                       "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
                                       "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n");
    const std::string spider = TestModel("OBJ/spider.obj");
    std::vector<std::string> models = {cube};
    // The cube is always tested. The spider is extra: without it a local run goes on, while a run
    // with CI set fails.
    if (!spider.empty())
        models.push_back(spider);
    else if (std::getenv("CI") != nullptr)
        ADD_FAILURE() << "test model missing: OBJ/spider.obj";
    for (const std::string& model : models) {
        maxhost::Scene scene;
        ASSERT_EQ(maxscene::ReadSceneFile(model, scene), "");
        const auto expected = FileCornerNormals(model);
        ASSERT_FALSE(expected.empty()) << model;
        for (const char* extension : {"obj", "glb"}) {
            SCOPED_TRACE(model + " as " + extension);
            const std::string out = folder / (std::string("out.") + extension);
            ASSERT_EQ(maxscene::WriteSceneFile(out, scene), "");
            const auto got = FileCornerNormals(out);
            EXPECT_EQ(got.size(), expected.size());
            // Only OBJ can be compared number for number. For glb the count and the zero normals
            // must do, since other normals may come back with a new length.
            if (std::string(extension) == "obj") {
                EXPECT_TRUE(got == expected);
            }
            // Without this the next check could pass by comparing two empty sets.
            EXPECT_FALSE(ZeroNormalCorners(expected).empty());
            // The records hold positions too, so the zero normals must be at the same corners and
            // not merely equal in number.
            EXPECT_TRUE(ZeroNormalCorners(got) == ZeroNormalCorners(expected))
                << ZeroNormalCorners(got).size() << " corners with a zero normal, the file has "
                << ZeroNormalCorners(expected).size();
        }
    }
}

TEST(SceneFiles, TransformsChangeAxesBothWays) {
    maxhost::Scene original;
    AddBox(original);
    ScratchFolder folder;
    const std::string path = folder / "moved.gltf";
    ASSERT_EQ(maxscene::WriteSceneFile(path, original), "");
    Assimp::Importer importer;
    const aiScene* file = importer.ReadFile(path, 0);
    ASSERT_NE(file, nullptr);
    const aiNode* box = file->mRootNode->FindNode("box");
    ASSERT_NE(box, nullptr);
    // Host translation (3, 1, 0.5) is file (3, 0.5, -1).
    EXPECT_FLOAT_EQ(box->mTransformation.a4, 3.0f);
    // Assimp keeps the translation in the fourth column, the host's Matrix3 in its last row. Host
    // z becomes file y, and host y becomes file z with its sign changed, so 1 arrives as -1.
    EXPECT_FLOAT_EQ(box->mTransformation.b4, 0.5f);
    EXPECT_FLOAT_EQ(box->mTransformation.c4, -1.0f);

    maxhost::Scene back;
    ASSERT_EQ(maxscene::ReadSceneFile(path, back), "");
    // The tent hangs under the box, so its transform is right only if the parent's was taken into
    // account on the way out and back in.
    for (const wchar_t* name : {L"box", L"tent"}) {
        const Matrix3 want = original.FindNode(name)->GetNodeTM(0), got = back.FindNode(name)->GetNodeTM(0);
        // Rows 0 to 2 hold the axes and row 3 the translation. The small tolerance allows for
        // rounding when the transforms are multiplied.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got.GetRow(r)[c], want.GetRow(r)[c], 1e-5) << r << "," << c;
    }
}

TEST(SceneFiles, BrokenFilesAreErrorsAndAddNothing) {
    ScratchFolder folder;
    const struct {
        const char* name;
        std::string content;
        // Left empty, the text is found in any message, so such a row asks only that there is an
        // error.
        const char* says = "";  // part of the error, when it matters which
    } cases[] = {
        {"missing.obj", ""},
        {"empty.obj", ""},
        {"garbage.glb", std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12) + std::string(40, '\x7f')},
        {"huge.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 1000000000\nproperty float x\n"
                     "property float y\nproperty float z\nend_header\n0000",
         "declares more data than the file holds"},  // refused before gigabytes are asked for
        {"garbage.fbx", std::string("Kaydara FBX Binary  \0\x1a\0\xe8\x1c\0\0", 27) + std::string(64, '\xff')},
        {"notes.dae", "<?xml version=\"1.0\"?><COLLADA><library_geometries><geometry>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        // The first two rows have the same empty content; leaving the first file unwritten is what
        // separates a missing file from an empty one.
        if (std::string(c.name) != "missing.obj") WriteText(path, c.content);
        maxhost::Scene scene;
        const std::string error = maxscene::ReadSceneFile(path, scene);
        EXPECT_NE(error, "");
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Whatever was read before the error must not show up in the scene as a partial import.
        EXPECT_TRUE(scene.Nodes().empty());
    }
}

TEST(SceneFiles, FailedWriteLeavesTheTargetAlone) {
    ScratchFolder folder;
    maxhost::Scene empty, box;
    // A node without an object leaves the scene with no geometry to write, which is what makes the
    // save to old.obj fail.
    empty.CreateNode(L"nothing");
    AddBox(box);
    for (const char* name : {"old.obj", "old.xyz"}) {
        SCOPED_TRACE(name);
        const std::string path = WriteText(folder / name, "precious");
        // Two different failures: an empty scene in a known format, and a full scene with an
        // extension no writer knows. Either way the old content must survive.
        EXPECT_NE(maxscene::WriteSceneFile(path, std::string(name) == "old.obj" ? empty : box), "");
        EXPECT_EQ(ReadText(path), "precious");
    }
    EXPECT_NE(maxscene::WriteSceneFile(folder / "no/such/folder/out.obj", box), "");
    // The counterpart: a save that works does replace an existing file. "glTF" is the mark that
    // every binary glTF file starts with.
    const std::string replaced = WriteText(folder / "old.glb", "precious");
    EXPECT_EQ(maxscene::WriteSceneFile(replaced, box), "");
    EXPECT_EQ(ReadText(replaced).substr(0, 4), "glTF");
}

} // namespace
