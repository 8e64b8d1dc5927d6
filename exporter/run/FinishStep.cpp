/*
 * Completes the parsed meshes and hands the geometry to the SBM writer. For each mesh, missing or
 * smoothed normals come first and the tangent basis second, because tangents are built on normals.
 * The library calls report failure through an error string, which is turned into an exception
 * after each call and so stops the run at the first failing mesh.
 */
#include "exporter/ExportRun.h"

#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostString.h"
#include "quorvel/sbm.h"
#include "quorvel/sdk/Exception.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

namespace {

void RaiseIfSet(const HostString& error) {
    if (!error.IsEmpty()) throw Exception(std::string(error.GetUTF8()));
}

} // namespace

void ExportRun::FinishMeshes(IGeometry& geom, CMIKK_TangentBasisCalculator& calculator) {
    const ExportOptions& o = settings.options;
    HostString error;
    const uint32 n = geom.GetNumPolyMeshes();
    for (uint32 i = 0; i < n; ++i) {
        IPolyMesh* mesh = geom.GetPolyMesh(i);
        // Widened to 64 bits so that the product cannot overflow. The second of three meshes has i
        // = 1 and reports 33.
        const auto percent = static_cast<unsigned>((static_cast<uint64>(i) * 100) / n);
        const std::wstring name = mesh->GetName();
        // Tangents need normals, so these are averaged even when the user did not ask for normals
        // but the mesh has none.
        if ((o.exportNormals && o.smoothNormals) || (o.exportTangentBasis && mesh->GetNumNormals() == 0)) {
            Notify(L"Smoothing vertex normal for mesh " + name + L" ...", percent);
            error.Clear();
            mesh->AverageNormals(error, callback);
            RaiseIfSet(error);
        }
        // Meshes without UVs are passed over, and tangents already present are kept.
        if (o.exportTangentBasis && mesh->GetNumUVs() > 0 && mesh->GetNumUVFaces() > 0 &&
            (mesh->GetNumTangents() == 0 || mesh->GetNumTangentFaces() == 0)) {
            Notify(L"Calculating tangent basis for mesh " + name + L" ...", percent);
            error.Clear();
            calculator.CalculateTangentBasis(mesh, false, &error, callback);
            RaiseIfSet(error);
        }
        Notify(L"Adding mesh " + name + L" to the exportation geometry...", percent);
    }
}

void ExportRun::WriteGeometry(IHost& host, IGeometry& geom) {
    MeshImporterExporter_sbm::Translations table(host.GetInfoText0());
    // The writer is given the table's address, so the table is declared first and outlives it.
    MeshImporterExporter_sbm::MeshExporter_SBM writer(&host, &table);
    HostString fileName;
    if (!fileName.SetUnicode(geom.GetName())) throw Exception(std::string("bad conversion"));
    HostString error;
    writer.Export(&fileName, &geom, &error, callback);
    RaiseIfSet(error);
}

} // namespace Quorvel_3dsmax_sbm_exporter
