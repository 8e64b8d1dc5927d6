/*
 * Takes a model from disk through the whole export and back: the file becomes a host scene, mesh
 * nodes get a cage under a modifier, the run writes a new file, and that file is read into a
 * separate geometry. The tangents found there are copied, cleared and worked out again on the same
 * mesh, so equal bytes show that the export stored what the calculator gives. The order counts:
 * the cages must be in the scene before the run, and the stored tangents must be copied before
 * they are cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "RunFiles.h"
#include "maxscene/SceneFiles.h"
#include "exporter/ExportRun.h"
#include "max/IDerivedObject.h"
#include "max/IProjectionMod.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"

using namespace QuorvelC_SDK_106;
using namespace Quorvel_3dsmax_sbm_exporter;

namespace {

const char* const kModel = "/usr/share/assimp/models/OBJ/spider.obj";

// Puts every mesh node's triangle mesh under a projection modifier whose
// cage is that mesh blown up a little, as a baking set-up has.
void AddCages(maxhost::Scene& scene) {
    for (INode* node : scene.Nodes()) {
        Object* object = node->EvalWorldState(0, TRUE).obj;
        if (object == nullptr || object->CanConvertToType(kTriObjectClassID) != 1) continue;
        Object* converted = object->ConvertToType(0, kTriObjectClassID);
        auto* tri = CreateNewTriObject();
        tri->mesh = static_cast<TriObject*>(converted)->mesh;
        // The conversion may answer the object itself or a new one. Only a new one is deleted, and
        // only after its mesh has been copied into tri.
        if (converted != object) delete converted;
        Mesh cage = tri->mesh;
        // The scaling is about the mesh's own origin, so a coordinate of 10 becomes 10.2 while a
        // vertex at the origin stays where it is.
        for (int v = 0; v < cage.numVerts; ++v) cage.verts[v] *= 1.02f;
        IDerivedObject* derived = CreateDerivedObject(tri);
        auto* modifier = new ProjectionModifier();
        derived->AddModifier(modifier);
        modifier->SetCage(node, ObjectWrapper::FromMesh(cage));
        node->SetObjectRef(derived);
    }
}

} // namespace

// A real model read into a host scene (with cages added) goes out as a file that reads back and
// validates, with the calculator's tangents for the meshes it holds.
TEST(RealModel, ExportsAFileThatReadsBackValidWithTheCalculatorsTangents) {
    if (!std::filesystem::exists(kModel)) {
        // With CI set, a missing model fails the test; elsewhere it only skips it.
        if (std::getenv("CI") != nullptr) FAIL() << kModel << " is missing (Debian package assimp-testmodels)";
        GTEST_SKIP() << kModel << " is missing (Debian package assimp-testmodels)";
    }
    RunFiles files;
    maxhost::Scene scene;
    ASSERT_EQ(maxscene::ReadSceneFile(kModel, scene), "");
    AddCages(scene);
    ExpInterface expInterface(&scene);
    ExportRun::Settings settings;
    settings.fileName = files.Target();
    settings.expInterface = &expInterface;
    settings.options.exportNormals = settings.options.exportUVs = settings.options.exportTangentBasis = true;
    settings.options.exportVCols = settings.options.exportCage = true;
    std::vector<std::wstring> log;
    ExportRun run(settings, nullptr, [&](const std::wstring& line) { log.push_back(line); });
    run.SetHostLookups(files.Lookups());
    const ExportRun::Outcome outcome = run.ExportProc();
    ASSERT_FALSE(outcome.failed) << std::string(outcome.error.begin(), outcome.error.end());
    ASSERT_TRUE(outcome.written);
    // The success line has to come last, so a line logged after it would fail the test here.
    EXPECT_EQ(log.back(), L"The scene was exported successfully.");

    HostGeometry written(nullptr, L"read");
    ASSERT_EQ(ReadSbmFile(files.TargetUtf8(), written), "");
    ASSERT_GT(written.GetNumPolyMeshes(), 0u);
    EXPECT_NO_THROW(written.Validate());
    uint32 withTangents = 0;
    for (uint32 i = 0; i < written.GetNumPolyMeshes(); ++i) {
        IPolyMesh& mesh = *written.GetPolyMesh(i);
        SCOPED_TRACE(i);
        EXPECT_GT(mesh.GetNumNormals(), 0u);
        if (mesh.GetNumUVFaces() == 0) continue;
        ++withTangents;
        const std::vector<Vector> stored(mesh.GetTangents(), mesh.GetTangents() + mesh.GetNumTangents());
        ASSERT_FALSE(stored.empty());
        // The face lists go along with the vectors, so the count and values compared below come
        // from this calculation alone.
        mesh.ClearTangents();
        mesh.ClearTangentFaces();
        mesh.ClearBinormals();
        mesh.ClearBinormalFaces();
        CMIKK_TangentBasisCalculator calculator(nullptr);
        HostString error;
        calculator.CalculateTangentBasis(&mesh, false, &error, nullptr);
        ASSERT_TRUE(error.IsEmpty()) << error.GetUTF8();
        ASSERT_EQ(mesh.GetNumTangents(), stored.size());
        // Compared byte for byte with no tolerance: the file must keep each float exactly and in
        // the same order, and even 0 against -0 would fail.
        EXPECT_EQ(std::memcmp(mesh.GetTangents(), stored.data(), stored.size() * sizeof(Vector)), 0);
    }
    // Fails when every mesh was skipped for lack of UV faces, as then no tangents were compared.
    EXPECT_GT(withTangents, 0u);
}
