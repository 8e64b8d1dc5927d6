/*
 * Checks how scene objects turn into triangle meshes and how a projection modifier is found on a
 * node. Polygon objects are fanned into a new TriObject with their UVs and normals, a TriObject
 * answers with itself, and lights, cameras and helpers refuse. The last test stacks two derived
 * objects, walks them with FindProjection and reads the cage stored for the node.
 */
#include <gtest/gtest.h>

#include <memory>

#include "max/MaxHost.h"
#include "max/Scene.h"

namespace {

// A quad and a pentagon, smoothing 1 and 2, with UVs in channel 1; then a
// polygon with a corner outside the vertex array, which is left out.
PolyObject* QuadAndPentagon() {
    auto* poly = new PolyObject();
    for (int i = 0; i < 7; ++i) poly->verts.emplace_back(float(i), float(i * i), 0.0f);
    // Each entry is a corner list and its smoothing mask. There are seven vertices, so index 9
    // makes the third polygon invalid.
    poly->faces = {{{0, 1, 2, 3}, 1}, {{0, 3, 4, 5, 6}, 2}, {{0, 1, 9}, 4}};
    PolyObject::MapChannel uv;
    uv.channel = 1;
    uv.verts = {UVVert(0, 0, 0), UVVert(1, 0, 0), UVVert(1, 1, 0), UVVert(0, 1, 0)};
    // Map polygons run parallel to the faces, with one index per corner, so the dropped polygon
    // has an entry too.
    uv.polygons = {{0, 1, 2, 3}, {3, 2, 1, 0, 3}, {0, 1, 2}};
    poly->maps.push_back(uv);
    return poly;
}

TEST(Objects, PolygonObjectConvertsToANewTriObject) {
    std::unique_ptr<PolyObject> poly(QuadAndPentagon());
    ASSERT_EQ(poly->CanConvertToType(Class_ID(TRIOBJ_CLASS_ID, 0)), 1);
    std::unique_ptr<Object> converted(poly->ConvertToType(0, Class_ID(TRIOBJ_CLASS_ID, 0)));
    ASSERT_NE(converted.get(), nullptr);
    ASSERT_NE(converted.get(), poly.get()) << "a new object the caller deletes";
    ASSERT_EQ(converted->ClassID(), Class_ID(9, 0));
    ASSERT_EQ(converted->SuperClassID(), GEOMOBJECT_CLASS_ID);
    Mesh& mesh = static_cast<TriObject*>(converted.get())->mesh;

    struct Want { DWORD v[3]; DWORD smGroup; int vis[3]; DWORD uv[3]; };
    // A polygon with n corners becomes n - 2 triangles around its corner 0, here 2 + 3 = 5. Only
    // edges of the original outline are visible: the middle pentagon triangle 0, 4, 5 shows just
    // the edge from 4 to 5. Its UVs come from the same corners 0, 2 and 3 of {3, 2, 1, 0, 3},
    // giving 3, 1, 0.
    const Want want[] = {
        {{0, 1, 2}, 1, {1, 1, 0}, {0, 1, 2}}, {{0, 2, 3}, 1, {0, 1, 1}, {0, 2, 3}},
        {{0, 3, 4}, 2, {1, 1, 0}, {3, 2, 1}}, {{0, 4, 5}, 2, {0, 1, 0}, {3, 1, 0}},
        {{0, 5, 6}, 2, {0, 1, 1}, {3, 0, 3}}};
    ASSERT_EQ(mesh.numFaces, 5);
    // All seven vertices are carried over, whether or not a polygon was dropped.
    EXPECT_EQ(mesh.numVerts, 7);
    EXPECT_EQ(mesh.verts[3], Point3(3, 9, 0));
    ASSERT_TRUE(mesh.mapSupport(1));
    EXPECT_EQ(mesh.numTVerts, 4);
    for (int f = 0; f < 5; ++f) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(mesh.faces[f].v[k], want[f].v[k]) << f;
            EXPECT_EQ(mesh.faces[f].getEdgeVis(k), want[f].vis[k]) << f;
            EXPECT_EQ(mesh.tvFace[f].t[k], want[f].uv[k]) << f;
        }
        EXPECT_EQ(mesh.faces[f].smGroup, want[f].smGroup);
    }
}

// Explicit normals of a polygon object are fanned like its map channels,
// every corner specified and every normal explicit; a polygon whose normal
// indices run outside the normals is left out like one with a bad map index.
TEST(Objects, PolygonObjectNormalsAreFannedIntoTheExplicitNormalSet) {
    std::unique_ptr<PolyObject> poly(QuadAndPentagon());
    poly->normals = {Point3(0, 0, 1), Point3(0, 1, 0), Point3(1, 0, 0)};
    poly->normalPolygons = {{0, 1, 2, 0}, {2, 2, 1, 1, 0}, {0, 3, 1}};
    std::unique_ptr<Object> converted(poly->ConvertToType(0, Class_ID(TRIOBJ_CLASS_ID, 0)));
    ASSERT_NE(converted.get(), nullptr);
    Mesh& mesh = static_cast<TriObject*>(converted.get())->mesh;
    ASSERT_EQ(mesh.numFaces, 5);
    const MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    ASSERT_NE(normalSet, nullptr);
    EXPECT_EQ(normalSet->GetParent(), &mesh);
    ASSERT_EQ(normalSet->GetNumNormals(), 3);
    ASSERT_EQ(normalSet->GetNumFaces(), 5);
    // The same fan applied to the normal indices: the pentagon's {2, 2, 1, 1, 0} gives 2 2 1, then
    // 2 1 1, then 2 1 0.
    const int want[5][3] = {{0, 1, 2}, {0, 2, 0}, {2, 2, 1}, {2, 1, 1}, {2, 1, 0}};
    for (int f = 0; f < 5; ++f)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(normalSet->GetNormalIndex(f, k), want[f][k]) << f << " " << k;
            EXPECT_TRUE(normalSet->Face(f).GetSpecified(k));
        }
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(normalSet->GetNormalExplicit(n));

    // A normal index outside the normals drops the pentagon.
    poly->normalPolygons[1][4] = 3;
    // There are three normals, so index 3 is one too high. The pentagon loses its three triangles
    // and the quad's two remain.
    std::unique_ptr<Object> fewer(poly->ConvertToType(0, Class_ID(TRIOBJ_CLASS_ID, 0)));
    EXPECT_EQ(static_cast<TriObject*>(fewer.get())->mesh.numFaces, 2);

    // Without normal polygons there is no explicit normal set.
    std::unique_ptr<PolyObject> plain(QuadAndPentagon());
    std::unique_ptr<Object> bare(plain->ConvertToType(0, Class_ID(TRIOBJ_CLASS_ID, 0)));
    EXPECT_EQ(static_cast<TriObject*>(bare.get())->mesh.GetSpecifiedNormals(), nullptr);
}

TEST(Objects, ConversionAnswers) {
    std::unique_ptr<TriObject> tri(CreateNewTriObject());
    EXPECT_EQ(tri->CanConvertToType(Class_ID(9, 0)), 1);
    // Here the result is the object itself, while a PolyObject returns a new one. A caller may
    // therefore delete the result only if it differs from the object it asked.
    EXPECT_EQ(tri->ConvertToType(0, Class_ID(9, 0)), tri.get()) << "itself, not a copy";
    EXPECT_EQ(tri->ConvertToType(0, kPolyObjectClassID), nullptr);

    std::unique_ptr<NonMeshObject> kinds[] = {std::unique_ptr<NonMeshObject>(NonMeshObject::NewLight()),
                                              std::unique_ptr<NonMeshObject>(NonMeshObject::NewCamera()),
                                              std::unique_ptr<NonMeshObject>(NonMeshObject::NewHelper())};
    const SClass_ID supers[] = {LIGHT_CLASS_ID, CAMERA_CLASS_ID, HELPER_CLASS_ID};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i]->SuperClassID(), supers[i]);
        EXPECT_EQ(kinds[i]->CanConvertToType(Class_ID(9, 0)), 0);
        EXPECT_EQ(kinds[i]->ConvertToType(0, Class_ID(9, 0)), nullptr);
    }
}

// The walk an exporter makes to find the projection modifier: derived objects
// down to the base, modifiers in order.
IProjectionMod* FindProjection(INode* node) {
    // Returns the first match from the top, or null when the stack holds none. The superclass test
    // is what makes the cast to IDerivedObject valid, and it ends the loop at the base object.
    Object* obj = node->GetObjectRef();
    while (obj != nullptr && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = static_cast<IDerivedObject*>(obj);
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            Modifier* mod = derived->GetModifier(i);
            if (mod->ClassID() == Class_ID(0x166C301C, 0x19F90C49))
                return static_cast<IProjectionMod*>(mod->GetInterface(Interface_ID(0x6B231B96, 0x00B26A72)));
        }
        obj = derived->GetObjRef();
    }
    return nullptr;
}

// Has a class ID that FindProjection does not look for, so the walk has to step past it.
class OtherModifier : public Modifier {
public:
    Class_ID ClassID() override { return Class_ID(0x77, 0x77); }
};

TEST(Objects, ProjectionModifierBelowAnotherDerivedObject) {
    maxhost::Scene scene;
    TriObject* base = CreateNewTriObject();
    base->mesh.setNumVerts(3);
    base->mesh.setNumFaces(1);
    base->mesh.faces[0].setVerts(0, 1, 2);
    base->mesh.verts[1] = Point3(1, 0, 0);

    // Builds upper (other) over lower (other, projection) over base. The search must therefore go
    // through one whole derived object and past a modifier in the next.
    auto* projection = new ProjectionModifier();
    IDerivedObject* lower = CreateDerivedObject(base);
    lower->AddModifier(new OtherModifier());
    lower->AddModifier(projection, -1);
    IDerivedObject* upper = CreateDerivedObject(lower);
    upper->AddModifier(new OtherModifier());
    INode* node = scene.CreateNode(L"low", upper);
    INode* other = scene.CreateNode(L"other", CreateNewTriObject());

    Mesh cage = base->mesh;
    // Moves vertex 1 from x = 1 to x = 2 in the copy, so that the check below can tell the cage
    // from the base mesh.
    cage.verts[1] = Point3(2, 0, 0);
    projection->SetCage(node, ObjectWrapper::FromMesh(cage));

    EXPECT_EQ(lower->GetModifier(1), projection) << "-1 puts it at the bottom";
    EXPECT_EQ(node->EvalWorldState(0).obj, base) << "the world state is the base object";
    IProjectionMod* found = FindProjection(node);
    ASSERT_EQ(found, static_cast<IProjectionMod*>(projection));
    // This node refers to a plain TriObject, so the loop is never entered.
    EXPECT_EQ(FindProjection(other), nullptr);
    // Cages are kept per node: the modifier has no data for a node that was never given one.
    EXPECT_EQ(found->GetProjectionModData(other), nullptr);
    IProjectionModData* data = found->GetProjectionModData(node);
    ASSERT_NE(data, nullptr);
    ObjectWrapper& wrapper = data->GetCage();
    EXPECT_EQ(wrapper.Type(), ObjectWrapper::triObject);
    EXPECT_EQ(wrapper.NumFaces(), 1);
    EXPECT_EQ(wrapper.NumVerts(), 3);
    const GenFace face = wrapper.GetFace(0);
    ASSERT_EQ(face.numVerts, 3);
    EXPECT_EQ(*wrapper.GetVert(static_cast<int>(face.verts[1])), Point3(2, 0, 0));
    // Vertex 3 and face 1 are each one past the end; both are answered with null pointers.
    EXPECT_EQ(wrapper.GetVert(3), nullptr);
    EXPECT_EQ(wrapper.GetFace(1).verts, nullptr);

    // A second SetCage for the same node replaces the first, type included. The data is fetched
    // again instead of being read through the earlier wrapper reference.
    projection->SetCage(node, ObjectWrapper::FromPolygons({Point3(), Point3(), Point3(), Point3()}, {{0, 1, 2, 3}}));
    EXPECT_EQ(found->GetProjectionModData(node)->GetCage().Type(), ObjectWrapper::polyObject);
}

} // namespace
