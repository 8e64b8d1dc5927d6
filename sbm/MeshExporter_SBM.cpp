#include "quorvel/sbm/MeshExporter_SBM.h"

#include <string>

#include "quorvel/HostString.h"
#include "quorvel/sbm/Translations.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IHost.h"
#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/IString.h"
#include "sbm/SbmFile.h"
#include "sbm/SbmPluginInfo.h"
#include "sbm/SectionWriter.h"
#include "sdk/ErrorText.h"
#include "sdk/FaceIndexCheck.h"
#include "sdk/ProgressScope.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

MeshExporter_SBM::MeshExporter_SBM(IHost* host, Translations* table) noexcept : IMeshExporter(host), table(table) {}

void MeshExporter_SBM::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

const wchar_t* MeshExporter_SBM::GetPluginName() const { return L"SBM Exporter"; }
const wchar_t* MeshExporter_SBM::GetPluginDescription() const { return table->Description.c_str(); }
const wchar_t* MeshExporter_SBM::GetPluginAuthor() const { return kSbmPluginAuthor; }

void MeshExporter_SBM::GetPluginVersion(sVERSION& v) const { GetSbmPluginVersion(v); }

const wchar_t* MeshExporter_SBM::GetPluginFileFilter() const { return kSbmFileFilter; }

void MeshExporter_SBM::GetPluginGUID(sGUID& g) const {
    g = sGUID{0x1FB304CB, 0xC611, 0x45E8, {0x82, 0xAF, 0x8D, 0x20, 0xBC, 0x23, 0x06, 0xC6}};
}

bool MeshExporter_SBM::CanExport(IString* fileName) { return HasSbmExtension(host, fileName); }

namespace {

// Everything that would not survive the file is refused before it is created:
// a missing mesh, or a quad (whose fourth corner the file cannot hold).
void CheckWritable(const IGeometry& geometry) {
    const uint32 meshCount = geometry.GetNumPolyMeshes();
    for (uint32 m = 0; m < meshCount; ++m) {
        const IPolyMesh* mesh = geometry.GetPolyMesh(m);
        if (mesh == nullptr) throw Exception("Mesh " + std::to_string(m) + " of the geometry is missing");
        FaceIndexCheck::CheckTriangles(*mesh, "position face", mesh->GetPositionFaces(), mesh->GetNumPositionFaces());
        FaceIndexCheck::CheckTriangles(*mesh, "normal face", mesh->GetNormalFaces(), mesh->GetNumNormalFaces());
        FaceIndexCheck::CheckTriangles(*mesh, "tangent face", mesh->GetTangentFaces(), mesh->GetNumTangentFaces());
        FaceIndexCheck::CheckTriangles(*mesh, "binormal face", mesh->GetBinormalFaces(), mesh->GetNumBinormalFaces());
        FaceIndexCheck::CheckTriangles(*mesh, "UV face", mesh->GetUVFaces(), mesh->GetNumUVFaces());
    }
}

} // namespace

void MeshExporter_SBM::Export(IString* fileName, IGeometry* geometry, IString* error, IProgressCallback* progress) {
    HostString scratch;
    IString& errorText = error != nullptr ? *error : scratch;
    // Declared first so that its closing report comes after the file is closed.
    ProgressScope report(progress);
    try {
        if (fileName == nullptr) throw Exception(table->CannotAccessFile + L" ");
        if (geometry == nullptr) throw Exception(std::string("No geometry to write"));
        const std::wstring name = fileName->GetUnicode();
        CheckWritable(*geometry);
        if (report.HasCallback()) report.Notify((table->CreatingFile + L" " + name + L" ...").c_str(), 0);

        SbmFile file;
        file.OpenForWriting(name.c_str(), host, table);
        const unsigned char header[6] = {0x53, 0x42, 0x4D, 0x1A, 4, 0};
        file.Write(header, sizeof header);
        const uint32 meshCount = geometry->GetNumPolyMeshes();
        file.WriteUInt32(meshCount);

        const std::wstring writing = table->WritingFile + L" " + name + L" ...";
        SectionWriter write(file);
        for (uint32 m = 0; m < meshCount; ++m) {
            const uint32 percent = m * 100u / meshCount;
            report.Notify(writing.c_str(), static_cast<uint8>(percent < 100u ? percent : 100u));

            const IPolyMesh& mesh = *geometry->GetPolyMesh(m);
            write.WriteName(mesh);
            write.WriteWords(mesh.GetPositions(), mesh.GetNumPositions(), 3);
            write.WriteWords(mesh.GetNormals(), mesh.GetNumNormals(), 3);
            write.WriteWords(mesh.GetTangents(), mesh.GetNumTangents(), 3);
            write.WriteWords(mesh.GetBinormals(), mesh.GetNumBinormals(), 3);
            write.WriteWords(mesh.GetUVs(), mesh.GetNumUVs(), 2);
            write.WriteWords(mesh.GetVertexColors(), mesh.GetNumVertexColors(), 1);
            write.WriteFaces(mesh.GetPositionFaces(), mesh.GetNumPositionFaces());
            write.WriteFaces(mesh.GetNormalFaces(), mesh.GetNumNormalFaces());
            write.WriteFaces(mesh.GetTangentFaces(), mesh.GetNumTangentFaces());
            write.WriteFaces(mesh.GetBinormalFaces(), mesh.GetNumBinormalFaces());
            write.WriteFaces(mesh.GetUVFaces(), mesh.GetNumUVFaces());
            write.WriteCageFaces(mesh.GetCageFaces(), mesh.GetNumCageFaces());
        }
        file.Close();
    } catch (...) {
        StoreCurrentError(errorText);
    }
}

} // namespace MeshImporterExporter_sbm
