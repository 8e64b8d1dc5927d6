/*
 * Checks what the plug-in interfaces answer when a plug-in adds nothing of its own. Four minimal
 * classes share one macro for the methods that all of them must define, and each adds the few that
 * its own interface demands. The tests then call the inherited methods: the general plug-in
 * answers, the conversions between object and tangent space, the shader texts and the calls passed
 * on to a mesh.
 */
#include <string>

#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/sdk.h"

using namespace QuorvelC_SDK_106;

namespace {

// Plug-ins that implement only what their interface leaves open.
#define MINIMAL_PLUGIN_BODY                                                                                            \
    void Release() override { delete this; }                                                                           \
    const wchar_t* GetPluginName() const override { return L"n"; }                                                     \
    const wchar_t* GetPluginDescription() const override { return L"d"; }                                              \
    const wchar_t* GetPluginAuthor() const override { return L"a"; }                                                   \
    void GetPluginVersion(sVERSION& v) const override { v.major = 1; }                                                 \
    void GetPluginGUID(sGUID& g) const override { g = sGUID{}; }

// Release deletes the object, so it must not be called on the instances in these tests, which live
// on the stack.
class MinimalCalculator : public ITangentBasisCalculator {
public:
    // No host is given, which is why GetHost is expected to answer null below.
    MinimalCalculator() : ITangentBasisCalculator(nullptr) {}
    MINIMAL_PLUGIN_BODY
};
class MinimalImporter : public IMeshImporter {
public:
    MinimalImporter() : IMeshImporter(nullptr) {}
    MINIMAL_PLUGIN_BODY
    bool CanImport(IString*) override { return false; }
    void Import(IString*, bool, bool, bool, bool, IGeometry*, IString*, IProgressCallback*) override {}
};
class MinimalExporter : public IMeshExporter {
public:
    MinimalExporter() : IMeshExporter(nullptr) {}
    MINIMAL_PLUGIN_BODY
    bool CanExport(IString*) override { return false; }
    void Export(IString*, IGeometry*, IString*, IProgressCallback*) override {}
};
class MinimalTriangulator : public ITriangulator {
public:
    MinimalTriangulator() : ITriangulator(nullptr) {}
    MINIMAL_PLUGIN_BODY
    void Triangulate(IPolyMesh*, IPolyMesh*, IString*, IProgressCallback*) override {}
};

TEST(PluginDefaults, KindsAndPlainAnswers) {
    MinimalImporter importer;
    MinimalExporter exporter;
    MinimalCalculator calculator;
    MinimalTriangulator triangulator;
    // Listed in the same order as kinds: importer 0, exporter 1, calculator 4, triangulator 8.
    const IPlugin* plugins[] = {&importer, &exporter, &calculator, &triangulator};
    const uint32 kinds[] = {0, 1, 4, 8};
    for (int i = 0; i < 4; ++i) {
        const IPlugin& p = *plugins[i];
        EXPECT_EQ(p.GetPluginType(), kinds[i]);
        EXPECT_EQ(p.GetPluginFileFilter(), nullptr);
        EXPECT_FALSE(p.CanBeConfigured());
        EXPECT_EQ(p.GetPluginData(), nullptr);
        EXPECT_EQ(p.GetHost(), nullptr);
    }
    importer.Configure(); // does nothing
}

TEST(TangentBasisDefaults, PlainConversions) {
    const MinimalCalculator c;
    // The three axes are the unit axes in reverse order, which makes the conversion an identity: x
    // comes from the third vector and z from the first.
    const TangentFrame frame{Vector(0, 0, 1), Vector(0, 1, 0), Vector(1, 0, 0)};
    Vector out(9, 9, 9);
    // The method also returns its output argument, so the address is compared.
    EXPECT_EQ(&c.ObjectToTangentSpace(out, frame, Vector(0.6f, 0, 0.8f)), &out);
    EXPECT_EQ(out, Vector(0.6f, 0, 0.8f));

    // A skewed frame shows which axis each component comes from.
    const TangentFrame skew{Vector(0, 0, 2), Vector(0, 3, 0), Vector(4, 0, 0)};
    // Each component is a dot product with one axis: (1,1,1) gives 4 with the third vector, 3 with
    // the second and 2 with the first.
    c.ObjectToTangentSpace(out, skew, Vector(1, 1, 1));
    EXPECT_EQ(out, Vector(4, 3, 2));
    // The way back sums the scaled axes: 1*(4,0,0) + 2*(0,3,0) + 3*(0,0,2) = (4,6,6). The frame is
    // not of unit length, so this does not undo the call above.
    c.TangentToObjectSpace(out, skew, Vector(1, 2, 3));
    EXPECT_EQ(out, Vector(4, 6, 6));

    // Filled with nines before each call, so that a zero result proves the method wrote to it.
    out = Vector(9, 9, 9);
    c.ObjectToTangentSpaceOrthogonal(out, frame, Vector(1, 1, 1));
    EXPECT_EQ(out, Vector(0, 0, 0));
    out = Vector(9, 9, 9);
    c.PerturbNormal(out, frame, Vector2(1, 1));
    EXPECT_EQ(out, Vector(0, 0, 0));
    out = Vector(9, 9, 9);
    c.NormalToDerivative(out, Vector(0, 0, 1), 1.0f);
    EXPECT_EQ(out, Vector(0, 0, 0));
    EXPECT_FALSE(c.SupportsExtendedOperations());
    EXPECT_EQ(c.GetAverageTexelSize(nullptr, 512, 512), 0.0f);
}

// In GLSL a vector times a matrix takes the dot product with each column. The first text therefore
// has the axes as columns, and the second has their x, y and z parts grouped, which sums the
// scaled axes.
TEST(TangentBasisDefaults, GlslTextsCharacterForCharacter) {
    const MinimalCalculator c;
    EXPECT_EQ(std::string(c.GetObjectToTangentSpaceGLSL()),
              std::string("vec3 OS2TS ( vec3 osNorm, vec3 tan, vec3 biNorm, vec3 norm ) {   return osNorm * "
                          "mat3(tan,biNorm,norm); }"));
    EXPECT_EQ(std::string(c.GetTangentToObjectSpaceGLSL()),
              std::string("vec3 TS2OS ( vec3 tsNorm, vec3 tan, vec3 biNorm, vec3 norm ) {   return tsNorm * mat3 ( "
                          "tan.x,biNorm.x,norm.x, tan.y,biNorm.y,norm.y,  tan.z,biNorm.z,norm.z);}"));
}

TEST(TangentBasisDefaults, ForwardToTheMesh) {
    HostGeometry g(nullptr, L"g");
    IPolyMesh* mesh = g.AddPolyMesh();
    mesh->AddPosition(Vector(0, 0, 0));
    mesh->AddPosition(Vector(1, 0, 0));
    mesh->AddPosition(Vector(0, 1, 0));
    // Corner 0 is not set, so the face relies on the record's initial value for it.
    IPolyMesh::Face f;
    f.SetIndex(1, 1);
    f.SetIndex(2, 2);
    mesh->AddPositionFace(f);

    MinimalCalculator c;
    HostString error;
    // Either outcome is accepted, but a call that yields no normals must leave a text in error.
    c.HardenNormals(mesh, &error, nullptr);
    // Whatever the mesh answers reaches the caller: normals, or the reason there are none.
    EXPECT_TRUE(mesh->GetNumNormals() == 1 || !error.IsEmpty());
    c.AverageNormals(nullptr, &error, nullptr); // no mesh: nothing to do
    c.HardenNormals(mesh, nullptr, nullptr);    // no error text: still safe
}

} // namespace
