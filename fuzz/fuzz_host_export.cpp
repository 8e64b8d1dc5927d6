// Builds a host mesh from arbitrary bytes (counts, indices and values as the
// input gives them, so faces, map faces, explicit normals and the cage may
// name elements that do not exist) and runs the export run's extraction and
// finishing step on it. Whatever the host holds, the extraction ends with a
// mesh or a clear error; a mesh it answers has every corner inside the
// channel it indexes and its face lists as long as the position faces.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "common/FaceIndexVerdict.h"
#include "exporter/ExportRun.h"
#include "max/IDerivedObject.h"
#include "max/IProjectionMod.h"
#include "max/MeshNormalSpec.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/sdk/Exception.h"

using namespace QuorvelC_SDK_106;
using Quorvel_3dsmax_sbm_exporter::ExportOptions;
using Quorvel_3dsmax_sbm_exporter::ExportRun;

namespace {

// Counts stay small, so that the fuzzer spends its time on what the data
// says rather than on filling large arrays.
constexpr int kMaxCount = 512;

// Any float, NaN and infinities included.
float AnyFloat(FuzzedDataProvider& in) { return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>()); }

Point3 AnyPoint(FuzzedDataProvider& in) {
    const float x = AnyFloat(in), y = AnyFloat(in), z = AnyFloat(in);
    return Point3(x, y, z);
}

// An index into `count` elements, now and then one past them or far out.
DWORD AnyIndex(FuzzedDataProvider& in, int count) {
    const std::uint16_t raw = in.ConsumeIntegral<std::uint16_t>();
    if (raw == 0xFFFF) return 0xFFFFFFFFu;
    return raw % static_cast<DWORD>(count + 1 + (count == 0));
}

int AnyCount(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<int>(0, kMaxCount); }

void FillMap(FuzzedDataProvider& in, Mesh& mesh, int channel) {
    mesh.setMapSupport(channel, TRUE);
    const int verts = AnyCount(in);
    mesh.setNumMapVerts(channel, verts);
    for (int i = 0; i < verts; ++i)
        mesh.mapVerts(channel)[i] = AnyPoint(in);
    // Usually one map face per mesh face, sometimes fewer or more.
    const int faces = in.ConsumeBool() ? mesh.numFaces : in.ConsumeIntegralInRange<int>(0, mesh.numFaces + 2);
    mesh.setNumMapFaces(channel, faces);
    for (int f = 0; f < faces; ++f)
        mesh.mapFaces(channel)[f].setTVerts(AnyIndex(in, verts), AnyIndex(in, verts), AnyIndex(in, verts));
}

void FillNormals(FuzzedDataProvider& in, Mesh& mesh) {
    mesh.SpecifyNormals();
    MeshNormalSpec& explicitNormals = *mesh.GetSpecifiedNormals();
    const int normals = AnyCount(in);
    explicitNormals.SetNumNormals(normals);
    for (int i = 0; i < normals; ++i)
        explicitNormals.Normal(i) = AnyPoint(in);
    const int faces = in.ConsumeBool() ? mesh.numFaces : in.ConsumeIntegralInRange<int>(0, mesh.numFaces + 2);
    explicitNormals.SetNumFaces(faces);
    for (int f = 0; f < faces; ++f)
        for (int k = 0; k < 3; ++k)
            if (in.ConsumeBool()) explicitNormals.SetNormalIndex(f, k, static_cast<int>(AnyIndex(in, normals)));
    if (in.ConsumeBool()) explicitNormals.MakeNormalsExplicit(false, nullptr, in.ConsumeBool());
}

ObjectWrapper AnyCage(FuzzedDataProvider& in, const Mesh& mesh) {
    const int verts = in.ConsumeBool() ? mesh.numVerts : AnyCount(in);
    std::vector<Point3> points(static_cast<std::size_t>(verts));
    for (Point3& p : points)
        p = AnyPoint(in);
    const int faces = in.ConsumeBool() ? mesh.numFaces : AnyCount(in);
    std::vector<std::vector<DWORD>> corners(static_cast<std::size_t>(faces));
    for (auto& face : corners) {
        face.resize(in.ConsumeBool() ? 3 : in.ConsumeIntegralInRange<std::size_t>(0, 5));
        for (DWORD& c : face)
            c = AnyIndex(in, verts);
    }
    const int kind = in.ConsumeBool() ? ObjectWrapper::triObject : in.ConsumeIntegralInRange<int>(0, 3);
    return ObjectWrapper::FromPolygons(points, corners, kind);
}

TriObject* AnyMesh(FuzzedDataProvider& in) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    const int verts = AnyCount(in);
    mesh.setNumVerts(verts);
    for (int i = 0; i < verts; ++i)
        mesh.verts[i] = AnyPoint(in);
    const int faces = AnyCount(in);
    mesh.setNumFaces(faces);
    for (int f = 0; f < faces; ++f) {
        mesh.faces[f].setVerts(AnyIndex(in, verts), AnyIndex(in, verts), AnyIndex(in, verts));
        mesh.faces[f].setSmGroup(in.ConsumeIntegral<std::uint32_t>());
    }
    for (int channel = 0; channel < 2; ++channel)
        if (in.ConsumeBool()) FillMap(in, mesh, channel);
    if (in.ConsumeBool()) FillNormals(in, mesh);
    return object;
}

// The extracted meshes must be whole: every corner inside its channel, and
// every face list read alongside the positions as long as theirs (or empty).
void CheckExtracted(const HostGeometry& geometry) {
    if (sbm_tool::FindBadFaceIndex(geometry)) std::abort();
    for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
        const IPolyMesh& mesh = *geometry.GetPolyMesh(i);
        const uint32 faces = mesh.GetNumPositionFaces();
        for (uint32 count : {mesh.GetNumNormalFaces(), mesh.GetNumTangentFaces(), mesh.GetNumBinormalFaces(),
                             mesh.GetNumUVFaces(), mesh.GetNumCageFaces()})
            if (count != 0 && count != faces) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    ExportOptions options;
    options.exportUVs = in.ConsumeBool();
    options.exportNormals = in.ConsumeBool();
    options.smoothNormals = in.ConsumeBool();
    options.exportTangentBasis = in.ConsumeBool();
    options.exportCage = in.ConsumeBool();
    options.exportVCols = in.ConsumeBool();
    const bool withCage = in.ConsumeBool();
    const bool moved = in.ConsumeBool();

    maxhost::Scene scene;
    TriObject* object = AnyMesh(in);
    INode* node = nullptr;
    if (withCage) {
        IDerivedObject* derived = CreateDerivedObject(object);
        auto* modifier = new ProjectionModifier();
        derived->AddModifier(modifier);
        node = scene.CreateNode(L"fuzzed", derived);
        modifier->SetCage(node, AnyCage(in, object->GetMesh()));
    } else {
        node = scene.CreateNode(L"fuzzed", object);
    }
    if (moved) {
        const Point3 row0 = AnyPoint(in), row1 = AnyPoint(in), row2 = AnyPoint(in), row3 = AnyPoint(in);
        node->SetNodeTM(0, Matrix3(row0, row1, row2, row3));
    }

    ExportRun::Settings settings;
    settings.fileName = L"unused.sbm";
    settings.options = options;
    ExportRun run(settings, nullptr, ExportRun::LogSink());
    HostGeometry geometry(nullptr, L"fuzz");
    // The extraction may refuse the mesh only for want of memory, which
    // these counts never lack.
    run.ExportMesh(node, node->EvalWorldState(0, TRUE), &geometry);
    try {
        CMIKK_TangentBasisCalculator calculator(nullptr);
        run.FinishMeshes(geometry, calculator);
    } catch (const Exception&) { // a clear error of the finishing step
        return 0;
    }
    CheckExtracted(geometry);
    return 0;
}
