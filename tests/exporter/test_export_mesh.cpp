#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "ExportFixture.h"
#include "ReferenceWeld.h"
#include "exporter/CornerNormal.h"

using namespace QuorvelC_SDK_106;
using namespace Quorvel_3dsmax_sbm_exporter;

namespace {

ExportOptions NormalsOnly() {
    ExportOptions o;
    o.exportNormals = true;
    return o;
}

Vector FileAxes(const Point3& p) { return Vector(p.x, p.z, -p.y); }

Vector Cross(const Vector& a, const Vector& b) {
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::vector<Vector> Normals(const IPolyMesh& pm) {
    return std::vector<Vector>(pm.GetNormals(), pm.GetNormals() + pm.GetNumNormals());
}

} // namespace

// Welding goes by the corner normals: one per side when each side has its
// own group, one per corner vertex when all faces share a group.
TEST(ExportMesh, CubeNormalsFollowSmoothingGroups) {
    struct Case {
        uint32 (*mask)(int);
        uint32 normals;
    } cases[] = {{[](int s) { return uint32(1) << s; }, 6}, {[](int) { return uint32(1); }, 8}};
    for (const Case& c : cases) {
        ExportFixture fx;
        INode* node = fx.scene.CreateNode(L"cube", CubeObject(c.mask));
        const IPolyMesh& pm = fx.Extract(node, NormalsOnly());
        EXPECT_EQ(pm.GetNumNormals(), c.normals);
        EXPECT_EQ(pm.GetNumNormalFaces(), 12u);
        EXPECT_EQ(pm.GetNumPositions(), 8u);
        for (const Vector& n : Normals(pm)) EXPECT_NEAR(n.Length(), 1.0f, 1e-6f);
    }
}

// Two faceted triangles whose face normals have these x components (and y
// components whose four decimals agree): four decimals decide.
TEST(ExportMesh, NormalsWeldByTheirFourDecimalText) {
    struct Case {
        float x1, x2;
        uint32 normals;
    } cases[] = {{0.57731f, 0.57734f, 1}, {0.57734f, 0.57736f, 2}};
    for (const Case& c : cases) {
        std::vector<Point3> verts;
        for (float x : {c.x1, c.x2}) {
            const float s = std::sqrt(1.0f - x * x);
            verts.insert(verts.end(), {Point3(0, 0, 0), Point3(-s, x, 0), Point3(0, 0, 1)});
        }
        ExportFixture fx;
        INode* node = fx.scene.CreateNode(L"pair", MeshObject(verts, {{0, 1, 2}, {3, 4, 5}}, 0));
        const IPolyMesh& pm = fx.Extract(node, NormalsOnly());
        ASSERT_EQ(pm.GetNumNormals(), c.normals) << c.x1 << " " << c.x2;
        EXPECT_NEAR(pm.GetNormals()[0].x, c.x1, 1e-6f); // the first one met is kept
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(pm.GetNormalFace(1)->GetIndex(k), c.normals - 1);
    }
}

// Under every node transform the faces of a hard cube face along their
// corner normals, which are unit length and perpendicular to the placed
// face: normals go through the inverse transpose, and a mirroring transform
// reverses the corners of every face list alike (corner k of the UV and cage
// faces stays with corner k of the position face).
TEST(ExportMesh, PlacedFacesFaceAlongTheirUnitNormals) {
    struct Case {
        const char* what;
        Matrix3 tm;
    } cases[] = {
        {"identity", Matrix3()},
        {"centimetres", Matrix3::Scaling(Point3(100, 100, 100))},
        {"non-uniform scale", Matrix3::Scaling(Point3(3, 0.5f, 1))},
        {"skew and translation",
         Matrix3(Point3(1.5f, 0.2f, 0), Point3(0, 0.7f, 0.1f), Point3(0.3f, 0, 2), Point3(5, 6, 7))},
        {"mirror", Matrix3::Scaling(Point3(-1, 1, 1))},
        {"mirror, stretched and turned", Matrix3::Scaling(Point3(1, -2, 1)) * Matrix3::RotationZ(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportFixture fx;
        TriObject* object = CubeObject([](int s) { return uint32(1) << s; });
        Mesh& mesh = object->GetMesh();
        // One UV per vertex, through faces equal to the mesh's.
        std::vector<Point3> uvs;
        std::vector<std::vector<DWORD>> mapFaces;
        for (int v = 0; v < 8; ++v) uvs.emplace_back(float(v) / 8.0f, float(v % 3) / 3.0f, 0.0f);
        for (int f = 0; f < 12; ++f) mapFaces.push_back({mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]});
        SetMap(mesh, 1, uvs, mapFaces);
        Mesh cage = mesh;
        for (int v = 0; v < 8; ++v) cage.verts[v] = mesh.verts[v] * 1.5f;
        INode* node = NodeWithCage(fx.scene, L"box", object, ObjectWrapper::FromMesh(cage));
        node->SetNodeTM(0, c.tm);
        ExportOptions options = NormalsOnly();
        options.exportUVs = options.exportCage = true;
        const IPolyMesh& pm = fx.Extract(node, options);
        ASSERT_EQ(pm.GetNumPositionFaces(), 12u);
        ASSERT_EQ(pm.GetNumNormals(), 6u);
        ASSERT_EQ(pm.GetNumCageFaces(), 12u);
        for (uint32 f = 0; f < 12; ++f) {
            const IPolyMesh::Face& face = *pm.GetPositionFace(f);
            const Vector p[3] = {*pm.GetPosition(face.GetIndex(0)), *pm.GetPosition(face.GetIndex(1)),
                                 *pm.GetPosition(face.GetIndex(2))};
            Vector facing = Cross(p[1] - p[0], p[2] - p[0]);
            facing.Normalize();
            for (unsigned k = 0; k < 3; ++k) {
                const uint32 v = face.GetIndex(k);
                const Vector& n = *pm.GetNormal(pm.GetNormalFace(f)->GetIndex(k));
                EXPECT_NEAR(n.Length(), 1.0f, 1e-6f) << "face " << f;
                EXPECT_GT(Dot(n, facing), 1.0f - 1e-5f) << "face " << f;
                EXPECT_EQ(pm.GetUVFace(f)->GetIndex(k), v) << "face " << f;
                const IPolyMesh::CageFace& cageFace = *pm.GetCageFace(f);
                EXPECT_EQ(cageFace.cagePositions[k], FileAxes(c.tm.PointTransform(cage.verts[v])));
                Vector offset = cageFace.cagePositions[k] - *pm.GetPosition(v);
                EXPECT_EQ(cageFace.extrusions[k], offset.Length());
                EXPECT_EQ(cageFace.directions[k], offset.Normalize());
            }
        }
    }
}

// Host (x, y, z) is stored as (x, z, -y): positions, normals and cage corners.
TEST(ExportMesh, ReordersAxesOfPositionsNormalsAndCage) {
    const std::vector<Point3> verts = {Point3(1, 2, 3), Point3(3, 1, 3), Point3(4, 8, -2)};
    ExportFixture fx;
    TriObject* object = MeshObject(verts, {{0, 1, 2}}, 0);
    const Point3 faceNormal = object->GetMesh().FaceNormal(0, TRUE);
    Mesh cageMesh = object->GetMesh();
    for (int v = 0; v < 3; ++v) cageMesh.verts[v] += Point3(0.5f, 0.25f, 1.0f);
    INode* node = NodeWithCage(fx.scene, L"tri", object, ObjectWrapper::FromMesh(cageMesh));
    ExportOptions options = NormalsOnly();
    options.exportCage = true;
    const IPolyMesh& pm = fx.Extract(node, options);

    ASSERT_EQ(pm.GetNumPositions(), 3u);
    for (uint32 v = 0; v < 3; ++v) EXPECT_EQ(*pm.GetPosition(v), FileAxes(verts[v]));
    ASSERT_EQ(pm.GetNumNormals(), 1u);
    EXPECT_EQ(*pm.GetNormal(0), FileAxes(faceNormal));
    ASSERT_EQ(pm.GetNumCageFaces(), 1u);
    const IPolyMesh::CageFace& cage = *pm.GetCageFace(0);
    EXPECT_EQ(cage.numCorners, 3u);
    const Vector offset = FileAxes(Point3(0.5f, 0.25f, 1.0f));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cage.cagePositions[k], FileAxes(cageMesh.verts[k]));
        EXPECT_NEAR(cage.extrusions[k], offset.Length(), 1e-6f);
        EXPECT_NEAR(cage.directions[k].y, offset.y / offset.Length(), 1e-6f);
    }
    EXPECT_TRUE(fx.log.empty());
}

// Cage corners are worked out per pair of mesh vertex and cage vertex; a
// cage whose faces name other cage vertices at a shared mesh vertex still
// gets each corner from its own cage vertex.
TEST(ExportMesh, CageCornersFollowTheCageFaces) {
    ExportFixture fx;
    TriObject* object = CubeObject([](int) { return uint32(1); });
    Mesh cage = object->GetMesh();
    cage.setNumVerts(8);
    for (int v = 0; v < 8; ++v) cage.verts[v] = object->GetMesh().verts[v] * (1.5f + 0.1f * float(v));
    for (int f = 0; f < 12; ++f) cage.faces[f].setVerts(cage.faces[f].v[1], cage.faces[f].v[2], cage.faces[f].v[0]);
    INode* node = NodeWithCage(fx.scene, L"box", object, ObjectWrapper::FromMesh(cage));
    ExportOptions options;
    options.exportCage = true;
    const IPolyMesh& pm = fx.Extract(node, options);
    ASSERT_EQ(pm.GetNumCageFaces(), 12u);
    for (uint32 f = 0; f < 12; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            const Vector position = FileAxes(cage.verts[cage.faces[f].v[k]]);
            Vector difference = position - *pm.GetPosition(pm.GetPositionFace(f)->GetIndex(k));
            EXPECT_EQ(pm.GetCageFace(f)->cagePositions[k], position);
            EXPECT_EQ(pm.GetCageFace(f)->extrusions[k], difference.Length());
            EXPECT_EQ(pm.GetCageFace(f)->directions[k], difference.Normalize());
        }
}

// On a mesh with jittered normals, mixed smoothing groups and a skewing
// transform, the weld gives exactly what one text key per corner gives.
TEST(ExportMesh, NormalsMatchTheTextWeld) {
    const int side = 40;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    std::vector<Point3> verts;
    for (int i = 0; i <= side; ++i)
        for (int j = 0; j <= side; ++j)
            verts.emplace_back(static_cast<float>(i) * 0.1f, static_cast<float>(j) * 0.1f, jitter(random));
    std::vector<std::vector<DWORD>> faces;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const DWORD a = DWORD(i * (side + 1) + j), b = a + 1, c = a + DWORD(side + 1), d = c + 1;
            faces.push_back({a, c, b});
            faces.push_back({b, c, d});
        }
    TriObject* object = MeshObject(verts, faces);
    for (int f = 0; f < object->GetMesh().numFaces; ++f) object->GetMesh().faces[f].setSmGroup(random() % 7);
    ExportFixture fx;
    INode* node = fx.scene.CreateNode(L"grid", object);
    const Matrix3 tm(Point3(1.5f, 0.2f, 0), Point3(0, 0.7f, 0.1f), Point3(0.3f, 0, 2.0f), Point3(5, 6, 7));
    node->SetNodeTM(0, tm);
    const IPolyMesh& pm = fx.Extract(node, NormalsOnly());
    EXPECT_TRUE(SameNormals(pm, ReferenceMeshNormals(object->GetMesh(), tm)));
    EXPECT_GT(pm.GetNumNormals(), verts.size() / 2);
}

// A face whose bits lie inside a larger smoothing group at a vertex takes
// that group's normal, not a zero vector.
TEST(GetCornerNormal, FaceInsideALargerGroupTakesThatGroupsNormal) {
    // Fan around vertex 0: faces 0 (mask 1) and 1 (mask 3) smooth together
    // (group mask 3); face 2 (mask 4) is a group of its own.
    TriObject* object = MeshObject({Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0.5f), Point3(-1, 0, 1), Point3(0, -1, 1)},
                                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    Mesh& mesh = object->GetMesh();
    mesh.faces[0].setSmGroup(1);
    mesh.faces[1].setSmGroup(3);
    mesh.faces[2].setSmGroup(4);
    mesh.checkNormals(TRUE);
    ASSERT_EQ(mesh.getRVertPtr(0)->NormalCount(), 2);
    const Point3 inside = GetCornerNormal(&mesh, 0, 0);
    EXPECT_EQ(inside, GetCornerNormal(&mesh, 1, 0));
    EXPECT_NEAR(inside.Length(), 1.0f, 1e-6f);
    EXPECT_NE(inside, GetCornerNormal(&mesh, 2, 0));
    delete object;
}

// A faceted face keeps its own normal at every corner, even where a vertex
// it shares has one render normal from a smooth neighbour; the smooth faces
// get their vertices' normals. Expected values come from the face normals,
// not from the corner lookup.
TEST(ExportMesh, FacetedFacesKeepTheirFaceNormalsBesideSmoothOnes) {
    // Faces 0 and 1 share the edge 0-1 and face 2 the vertex 0 alone; all
    // three lie in different planes.
    const std::vector<Point3> verts = {Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0), Point3(0.5f, -1, 1),
                                       Point3(-1, 0, 0.5f), Point3(-1, -1, 0)};
    const struct {
        const char* what;
        DWORD masks[3];
    } cases[] = {
        {"one smooth face beside two faceted ones", {1, 0, 0}},
        {"a faceted face between two smooth ones of one group", {1, 0, 1}},
        {"a faceted face between two smooth ones of different groups", {1, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TriObject* object = MeshObject(verts, {{0, 1, 2}, {1, 0, 3}, {0, 4, 5}});
        Mesh& mesh = object->GetMesh();
        for (int f = 0; f < 3; ++f) mesh.faces[f].setSmGroup(c.masks[f]);
        Point3 unit[3];
        for (int f = 0; f < 3; ++f) unit[f] = mesh.FaceNormal(DWORD(f), TRUE);
        ExportFixture fx;
        INode* node = fx.scene.CreateNode(L"fan", object);
        const IPolyMesh& pm = fx.Extract(node, NormalsOnly());
        ASSERT_EQ(pm.GetNumNormalFaces(), 3u);
        for (uint32 f = 0; f < 3; ++f)
            for (unsigned k = 0; k < 3; ++k) {
                const DWORD v = mesh.faces[f].v[k];
                // A smooth corner averages the faces at v sharing its bits.
                Point3 expected = unit[f];
                if (c.masks[f] != 0) {
                    Point3 sum;
                    for (int g = 0; g < 3; ++g)
                        for (int j = 0; j < 3; ++j)
                            if (mesh.faces[g].v[j] == v && (c.masks[g] & c.masks[f]) != 0) sum += unit[g];
                    expected = sum.Normalize();
                }
                const Vector& got = pm.GetNormals()[pm.GetNormalFace(f)->GetIndex(k)];
                const Vector want = FileAxes(expected);
                EXPECT_NEAR(got.x, want.x, 1e-6f) << f << " " << k;
                EXPECT_NEAR(got.y, want.y, 1e-6f) << f << " " << k;
                EXPECT_NEAR(got.z, want.z, 1e-6f) << f << " " << k;
            }
    }
}

TEST(ExportMesh, MissingUVChannelIsLoggedAndLeavesNoUVs) {
    ExportFixture fx;
    TriObject* object = CubeObject([](int) { return uint32(1); });
    object->GetMesh().setMapSupport(1, FALSE);
    INode* node = fx.scene.CreateNode(L"bare", object);
    const IPolyMesh& pm = fx.Extract(node, AllChannels());
    EXPECT_EQ(pm.GetNumUVs(), 0u);
    EXPECT_EQ(pm.GetNumUVFaces(), 0u);
    ASSERT_EQ(fx.log.size(), 2u);
    EXPECT_EQ(fx.log[0], L"The mesh bare has no UVW mapping in channel #1, so UVs won't be exported for this mesh.");
    EXPECT_EQ(fx.log[1], L"The mesh bare has no vertex colors in channel #0, so vcols won't be exported for this mesh.");
}

// Colours are averaged over the corners at each position, with a warning
// that counts the positions whose corners differ; a position no face uses
// is opaque black. UVs keep u and v.
TEST(ExportMesh, VertexColoursAverageAndUnusedPositionsAreBlack) {
    ExportFixture fx;
    TriObject* object = MeshObject({Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0), Point3(1, 1, 0), Point3(9, 9, 9)},
                                   {{0, 1, 2}, {1, 3, 2}});
    SetMap(object->GetMesh(), 0, {Point3(1, 0, 0), Point3(0, 0, 1), Point3(0.2f, 0.4f, 0.6f)}, {{0, 0, 2}, {1, 1, 1}});
    SetMap(object->GetMesh(), 1, {Point3(0.25f, 0.5f, 7), Point3(1, 1, 1)}, {{0, 1, 0}, {1, 1, 0}});
    INode* node = fx.scene.CreateNode(L"quad", object);
    const IPolyMesh& pm = fx.Extract(node, AllChannels());
    ASSERT_EQ(pm.GetNumVertexColors(), 5u);
    EXPECT_EQ(pm.GetVertexColor(0), Color(1, 0, 0, 1).ToARGB());
    EXPECT_EQ(pm.GetVertexColor(1), Color(0.5f, 0, 0.5f, 1).ToARGB());
    EXPECT_EQ(pm.GetVertexColor(2), Color(0.1f, 0.2f, 0.8f, 1).ToARGB());
    EXPECT_EQ(pm.GetVertexColor(3), Color(0, 0, 1, 1).ToARGB());
    EXPECT_EQ(pm.GetVertexColor(4), 0xFF000000u);
    ASSERT_EQ(pm.GetNumUVs(), 2u);
    EXPECT_EQ(*pm.GetUV(0), Vector2(0.25f, 0.5f));
    EXPECT_EQ(pm.GetUVFace(1)->GetIndex(0), 1u);
    EXPECT_EQ(fx.log, std::vector<std::wstring>{L"The mesh quad has 2 vertices whose faces give them different vertex "
                                                L"colors; the file holds one color per vertex, so each gets the average "
                                                L"of its faces' colors."});
}

TEST(ExportMesh, CageOfAnotherVertexCountIsLoggedOnceAndLeftOut) {
    ExportFixture fx;
    TriObject* object = CubeObject([](int) { return uint32(1); });
    Mesh other = object->GetMesh();
    other.setNumVerts(9, TRUE);
    INode* node = NodeWithCage(fx.scene, L"caged", object, ObjectWrapper::FromMesh(other));
    const IPolyMesh& pm = fx.Extract(node, AllChannels());
    EXPECT_EQ(pm.GetNumCageFaces(), 0u);
    EXPECT_EQ(std::count(fx.log.begin(), fx.log.end(),
                         L"The node caged has Projection modifier but I can only retrieve cage data applied to an "
                         L"Editable Mesh ( polygons/patches are not supported )"),
              1);
}

// Inconsistent host data is checked before it is read: the broken part is
// left out with a warning naming the mesh, and nothing is read outside an
// array.
TEST(ExportMesh, InconsistentHostDataIsLeftOutWithAWarning) {
    struct Case {
        const char* what;
        void (*breakIt)(Mesh&, Mesh& cage);
        const wchar_t* warning;
        bool positions, uvs, colours, cage;
    } cases[] = {
        {"face past the vertices", [](Mesh& m, Mesh&) { m.faces[3].v[1] = 8; },
         L"The mesh box has faces that name vertices it doesn't have, so it won't be exported.", false, false, false, false},
        {"UV face past the map vertices", [](Mesh& m, Mesh&) { m.mapFaces(1)[5].t[2] = 4; },
         L"The mesh box has a broken UVW mapping in channel #1, so UVs won't be exported for this mesh.", true, false, true, true},
        {"UV channel with fewer faces", [](Mesh& m, Mesh&) { m.setNumMapFaces(1, 11, TRUE); },
         L"The mesh box has a broken UVW mapping in channel #1, so UVs won't be exported for this mesh.", true, false, true, true},
        {"colour face past the map vertices", [](Mesh& m, Mesh&) { m.mapFaces(0)[11].t[0] = 1000; },
         L"The mesh box has broken vertex colors in channel #0, so vcols won't be exported for this mesh.", true, true, false, true},
        {"cage face past the cage vertices", [](Mesh&, Mesh& c) { c.faces[7].v[2] = 50; },
         L"The node box has a Projection modifier whose cage faces name vertices it doesn't have, so its cage won't be exported.",
         true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExportFixture fx;
        TriObject* object = CubeObject([](int) { return uint32(1); });
        Mesh& mesh = object->GetMesh();
        std::vector<std::vector<DWORD>> mapFaces;
        for (int f = 0; f < 12; ++f) mapFaces.push_back({mesh.faces[f].v[0] % 4, mesh.faces[f].v[1] % 4, mesh.faces[f].v[2] % 4});
        SetMap(mesh, 0, {Point3(1, 0, 0), Point3(0, 1, 0), Point3(0, 0, 1), Point3(1, 1, 1)}, mapFaces);
        SetMap(mesh, 1, {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0)}, mapFaces);
        Mesh cage = mesh;
        c.breakIt(mesh, cage);
        INode* node = NodeWithCage(fx.scene, L"box", object, ObjectWrapper::FromMesh(cage));
        const IPolyMesh& pm = fx.Extract(node, AllChannels());
        EXPECT_EQ(fx.log, std::vector<std::wstring>{c.warning});
        EXPECT_EQ(pm.GetNumPositionFaces() > 0, c.positions);
        EXPECT_EQ(pm.GetNumUVFaces() > 0, c.uvs);
        EXPECT_EQ(pm.GetNumVertexColors() > 0, c.colours);
        EXPECT_EQ(pm.GetNumCageFaces() > 0, c.cage);
    }
}

namespace {

// An object that converts to a new triangle mesh, and says when that copy
// is deleted.
class CountedTriObject : public TriObject {
public:
    explicit CountedTriObject(int* deleted) : deleted_(deleted) {}
    ~CountedTriObject() override { ++*deleted_; }

private:
    int* deleted_;
};

class ConvertibleObject : public Object {
public:
    explicit ConvertibleObject(int* deleted) : deleted_(deleted) {}
    Class_ID ClassID() override { return Class_ID(0x1234, 0x5678); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int CanConvertToType(Class_ID target) override { return target == kTriObjectClassID ? 1 : 0; }
    Object* ConvertToType(TimeValue, Class_ID target) override {
        if (target != kTriObjectClassID) return nullptr;
        auto* copy = new CountedTriObject(deleted_);
        BuildCube(copy->GetMesh(), [](int) { return uint32(1); });
        copy->GetMesh().setMapSupport(1, FALSE);
        return copy;
    }

private:
    int* deleted_;
};

} // namespace

// The converted copy dies on every path, and the error texts are the
// message of what was raised.
TEST(ExportMesh, ConvertedObjectIsDeletedAlsoWhenExtractionFails) {
    struct Case {
        void (*raise)();
        const char* message;
    } cases[] = {{nullptr, nullptr},
                 {[] { throw std::runtime_error("log failed"); }, "log failed"},
                 {[] { throw "plain text"; }, "plain text"},
                 {[] { throw 42; }, "Can't export mesh. Unexpected exception"}};
    for (const Case& c : cases) {
        int deleted = 0;
        maxhost::Scene scene;
        INode* node = scene.CreateNode(L"conv", new ConvertibleObject(&deleted));
        ExportRun::Settings settings;
        settings.options = AllChannels();
        ExportRun run(settings, nullptr, [&](const std::wstring&) {
            if (c.raise != nullptr) c.raise();
        });
        HostGeometry geometry(nullptr, L"g");
        if (c.message == nullptr) {
            run.ExportMesh(node, node->EvalWorldState(0, TRUE), &geometry);
            EXPECT_EQ(geometry.GetPolyMesh(0)->GetNumPositions(), 8u);
        } else {
            try {
                run.ExportMesh(node, node->EvalWorldState(0, TRUE), &geometry);
                ADD_FAILURE() << "no error for " << c.message;
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(geometry.GetNumPolyMeshes(), 1u);
    }
}
