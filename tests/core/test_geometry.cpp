/*
 * Tests what a HostGeometry does across the meshes it holds: checking that they are complete,
 * scaling, measuring memory and bounds, releasing them, and handing them to a triangulator. Each
 * test builds its own geometry through AddPolyMesh and the mesh Resize and Add calls, so no state
 * passes between tests. Validation reports by throwing, and a helper turns the exception into a
 * string that can be compared. Triangulation reports through an IString instead, and a scripted
 * triangulator with a call counter shows how far the loop over the meshes got.
 */
#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"
#include "quorvel/HostString.h"

using namespace QuorvelC_SDK_106;

namespace {

// Fills a mesh that passes validation: n triangles, with normals, UVs and cage.
void MakeBakeable(IPolyMesh& mesh, uint32 faces) {
    // A single normal and no normal faces are enough, while the position, UV and cage face counts
    // are set alike. The tangent and binormal face lists stay empty, which validation accepts as
    // well.
    mesh.ResizePositions(3);
    mesh.ResizeNormals(1);
    mesh.ResizeUVs(3);
    mesh.ResizePositionFaces(faces);
    mesh.ResizeUVFaces(faces);
    mesh.ResizeCageFaces(faces);
}

// Runs Validate and returns the text it threw, or an empty string when it returned normally, so
// passing and failing cases compare the same way. Only Exception is caught; anything else escapes
// to the test framework and fails the test.
std::string ValidationMessage(const IGeometry& g) {
    try {
        g.Validate();
        return "";
    } catch (const Exception& e) {
        return e.what();
    }
}

TEST(GeometryValidate, ReportsTheFirstIncompleteMesh) {
    const std::string prefix = "The lowpoly model low.sbm mesh Body";
    const std::string mismatch =
        " has different number of elements (#positions-normals-uvs-tangents-biNormal-tangent-cages mismatch!)";
    // Each case applies breakIt to a mesh that would pass. The suffix is the part of the message
    // after the mesh name; an empty one means Validate must not throw.
    const struct {
        const char* what;
        void (*breakIt)(IPolyMesh&);
        std::string suffix;
    } cases[] = {
        {"complete", [](IPolyMesh&) {}, ""},
        {"no normals", [](IPolyMesh& m) { m.ClearNormals(); },
         " has no normals assigned! Please generate or export them!"},
        {"no UVs", [](IPolyMesh& m) { m.ClearUVs(); }, " has no texture coords assigned! Please export them!"},
        {"no UV faces", [](IPolyMesh& m) { m.ClearUVFaces(); }, " has no texture coords assigned! Please export them!"},
        {"no cage", [](IPolyMesh& m) { m.ClearCageFaces(); }, " has no cage data allocated!"},
        {"tangent faces differ", [](IPolyMesh& m) { m.ResizeTangentFaces(9); }, mismatch},
        {"binormal faces differ", [](IPolyMesh& m) { m.ResizeBinormalFaces(9); }, mismatch},
        {"UV faces differ", [](IPolyMesh& m) { m.ResizeUVFaces(9); }, mismatch},
        {"tangent faces match",
         [](IPolyMesh& m) {
             // Tangent and binormal face lists may be empty or match the 10 position faces; the 9
             // in the cases above is neither, hence the mismatch.
             m.ResizeTangentFaces(10);
             m.ResizeBinormalFaces(10);
         },
         ""},
        {"only normal and cage counts differ",
         [](IPolyMesh& m) {
             // 3 normal faces and 1 cage face against 10 position faces still pass: the cage list
             // has to hold something, but its count is not compared.
             m.ResizeNormalFaces(3);
             m.ResizeCageFaces(1);
         },
         ""},
    };
    for (const auto& c : cases) {
        // A new geometry per case keeps one case's damage out of the next.
        HostGeometry g(nullptr, L"low.sbm");
        IPolyMesh* mesh = g.AddPolyMesh();
        mesh->SetName(L"Body");
        MakeBakeable(*mesh, 10);
        c.breakIt(*mesh);
        EXPECT_EQ(ValidationMessage(g), c.suffix.empty() ? "" : prefix + c.suffix) << c.what;
    }
}

TEST(GeometryValidate, SkipsMeshesWithoutPositionsAndStopsAtTheFirstFailure) {
    HostGeometry g(nullptr, L"m");
    g.AddPolyMesh(); // no positions, no normals: skipped
    IPolyMesh* good = g.AddPolyMesh();
    MakeBakeable(*good, 2);
    // Checked before the faulty meshes are added, so the empty result comes from skipping the
    // first mesh and passing the good one.
    EXPECT_EQ(ValidationMessage(g), "");
    IPolyMesh* first = g.AddPolyMesh();
    first->SetName(L"A");
    // One position is enough to keep a mesh from being skipped, and without normals it then fails.
    // A and B share the fault, so the name in the message tells which was reached first.
    first->ResizePositions(1);
    IPolyMesh* second = g.AddPolyMesh();
    second->SetName(L"B");
    second->ResizePositions(1);
    EXPECT_EQ(ValidationMessage(g),
              "The lowpoly model m mesh A has no normals assigned! Please generate or export them!");
}

TEST(GeometryWholeModel, ScaleMemoryExtrusionAndRelease) {
    HostGeometry g(nullptr, L"m");
    EXPECT_EQ(g.GetKind(), 0u);
    EXPECT_STREQ(g.GetName(), L"m");
    EXPECT_EQ(g.GetMemoryUsage(), 0.0f);
    EXPECT_EQ(g.GetMaxCageExtrusion(), 0.0f);
    // One mesh per value. The largest extrusion is taken by absolute value, so -5 beats 2 and the
    // result is 5.
    for (float e : {2.0f, -5.0f}) {
        IPolyMesh* m = g.AddPolyMesh();
        m->ResizePositions(1);
        m->SetPosition(0, Vector(1, 2, 3));
        IPolyMesh::CageFace c;
        c.numCorners = 3;
        c.extrusions[0] = c.extrusions[1] = c.extrusions[2] = e;
        c.extrusions[3] = 100.0f; // not a used corner
        c.cagePositions[0] = c.cagePositions[1] = c.cagePositions[2] = Vector(1, 1, 1);
        m->AddCageFace(c);
    }
    EXPECT_EQ(g.GetMaxCageExtrusion(), 5.0f);
    // Each mesh holds one position of 12 bytes and one cage face of 116: a 4-byte corner count,
    // four directions and four cage positions of 12 bytes each, and four 4-byte extrusions. Two
    // meshes make 256 bytes, reported in mebibytes.
    EXPECT_FLOAT_EQ(g.GetMemoryUsage(), 2 * (12.0f + 116.0f) / (1024 * 1024));
    g.Scale(1.0f);
    EXPECT_EQ(*g.GetPolyMesh(1)->GetPosition(0), Vector(1, 2, 3));
    g.Scale(2.0f);
    for (uint32 i = 0; i < 2; ++i)
        EXPECT_EQ(*g.GetPolyMesh(i)->GetPosition(0), Vector(2, 4, 6));
    EXPECT_EQ(g.GetMaxCageExtrusion(), 10.0f);

    // Releasing empties the geometry but leaves it usable, so the next mesh added is counted as
    // the first.
    g.ReleaseMeshes();
    EXPECT_EQ(g.GetNumPolyMeshes(), 0u);
    EXPECT_NE(g.AddPolyMesh(), nullptr);
    EXPECT_EQ(g.GetNumPolyMeshes(), 1u);
}

TEST(GeometryBounds, MergesMeshesAndHandlesEmptyCases) {
    HostGeometry empty(nullptr, L"e");
    Bounds b;
    // Marker values, so that a field left unwritten can be told from one set to zero.
    b.center = b.halfExtents = Vector(9, 9, 9);
    float radius = 7;
    empty.ComputeBounds(b, radius);
    EXPECT_EQ(b.min, Vector(0, 0, 0));
    EXPECT_EQ(b.max, Vector(0, 0, 0));
    EXPECT_EQ(b.center, Vector(9, 9, 9)); // not written without meshes
    EXPECT_FALSE(b.needsUpdate);
    EXPECT_EQ(radius, 0.0f);

    HostGeometry g(nullptr, L"g");
    IPolyMesh* a = g.AddPolyMesh();
    a->AddPosition(Vector(-1, 2, 0));
    IPolyMesh* c = g.AddPolyMesh();
    c->AddPosition(Vector(3, -4, 5));
    g.ComputeBounds(b, radius);
    EXPECT_EQ(b.min, Vector(-1, -4, 0));
    EXPECT_EQ(b.max, Vector(3, 2, 5));
    EXPECT_EQ(b.center, Vector(1, -1, 2.5f));
    EXPECT_EQ(b.halfExtents, Vector(2, 3, 2.5f));
    EXPECT_FALSE(b.needsUpdate);
    // The radius is measured from the origin, not from the box center: the position (3, -4, 5) has
    // length sqrt(9 + 16 + 25), while center to box corner would be sqrt(19.25).
    EXPECT_FLOAT_EQ(radius, std::sqrt(50.0f));

    // A geometry of meshes without positions: the box derives to all zero.
    HostGeometry hollow(nullptr, L"h");
    // b still holds the previous geometry's box, so the zeros below show that one mesh without
    // positions is enough for the center to be written.
    hollow.AddPolyMesh();
    hollow.ComputeBounds(b, radius);
    EXPECT_EQ(b.center, Vector(0, 0, 0));
    EXPECT_EQ(b.max, Vector(0, 0, 0));
}

// Triangulator that copies positions and fails on the mesh named "bad".
class ScriptedTriangulator : public ITriangulator {
public:
    ScriptedTriangulator() : ITriangulator(nullptr) {}
    void Release() override {}
    const wchar_t* GetPluginName() const override { return L"scripted"; }
    const wchar_t* GetPluginDescription() const override { return L""; }
    const wchar_t* GetPluginAuthor() const override { return L""; }
    void GetPluginVersion(sVERSION&) const override {}
    void GetPluginGUID(sGUID& g) const override { g = sGUID{}; }
    void Triangulate(IPolyMesh* source, IPolyMesh* target, IString* error, IProgressCallback*) override {
        // Counted before the name check, so a failing call counts too.
        ++calls;
        if (std::wstring(source->GetName()) == L"bad") {
            error->SetUTF8("cannot split");
            return;
        }
        target->AddPosition(Vector(float(calls), 0, 0));
    }
    int calls = 0;
};

TEST(GeometryTriangulate, ReplacesMeshesUntilTheFirstError) {
    HostGeometry g(nullptr, L"g");
    const wchar_t* names[] = {L"first", L"bad", L"third"};
    for (const wchar_t* n : names)
        g.AddPolyMesh()->SetName(n);
    // Kept to compare identity later: after a failure the geometry must still hold this same
    // object.
    IPolyMesh* oldBad = g.GetPolyMesh(1);

    ScriptedTriangulator t;
    HostString error;
    g.Triangulate(&t, &error, nullptr);
    EXPECT_STREQ(error.GetUTF8(), "cannot split");
    // "first" and "bad" were tried; the error ended the loop before "third", which therefore still
    // has no positions.
    EXPECT_EQ(t.calls, 2);
    ASSERT_EQ(g.GetNumPolyMeshes(), 3u);
    EXPECT_EQ(g.GetPolyMesh(0)->GetNumPositions(), 1u); // replaced
    EXPECT_STREQ(g.GetPolyMesh(0)->GetName(), L"first");
    EXPECT_EQ(g.GetPolyMesh(0)->GetGeometry(), &g);
    EXPECT_EQ(g.GetPolyMesh(1), oldBad); // kept
    EXPECT_EQ(g.GetPolyMesh(2)->GetNumPositions(), 0u);

    g.GetPolyMesh(1)->SetName(L"fine");
    HostString again;
    // "first" already has a position from the earlier run. The triangulator appends one to its
    // target, so a count of 1 rather than 2 shows that the target started out empty.
    g.Triangulate(&t, &again, nullptr);
    EXPECT_TRUE(again.IsEmpty());
    for (uint32 i = 0; i < 3; ++i)
        EXPECT_EQ(g.GetPolyMesh(i)->GetNumPositions(), 1u);
}

TEST(GeometryTriangulate, OneMeshAloneLeavesTheOthers) {
    HostGeometry g(nullptr, L"g");
    const wchar_t* names[] = {L"first", L"second", L"bad"};
    for (const wchar_t* n : names)
        g.AddPolyMesh()->SetName(n);
    IPolyMesh* first = g.GetPolyMesh(0);
    IPolyMesh* bad = g.GetPolyMesh(2);

    ScriptedTriangulator t;
    struct Case {
        uint32 index;
        const char* error;
    };
    // With three meshes, index 3 is one past the end and is answered with an error text that names
    // the index.
    const Case cases[] = {{1, ""}, {2, "cannot split"}, {3, "Mesh 3 of the geometry is missing"}};
    for (const Case& c : cases) {
        HostString error;
        g.TriangulateMesh(c.index, &t, &error, nullptr);
        EXPECT_STREQ(error.GetUTF8(), c.error) << c.index;
    }
    ASSERT_EQ(g.GetNumPolyMeshes(), 3u);
    EXPECT_EQ(g.GetPolyMesh(0), first); // untouched
    EXPECT_EQ(g.GetPolyMesh(1)->GetNumPositions(), 1u);
    EXPECT_STREQ(g.GetPolyMesh(1)->GetName(), L"second");
    EXPECT_EQ(g.GetPolyMesh(2), bad); // kept on failure
    HostString none;
    g.TriangulateMesh(0, nullptr, &none, nullptr);
    EXPECT_STREQ(none.GetUTF8(), "No triangulator given");
}

} // namespace
