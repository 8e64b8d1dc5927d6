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
#include "quorvel/sdk/CurrentError.h"
#include "sdk/FaceIndexCheck.h"
#include "sdk/MeshChannels.h"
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

// Mesh m of the geometry; a missing one is refused.
const IPolyMesh& MeshToWrite(const IGeometry& geometry, uint32 m) {
    const IPolyMesh* mesh = geometry.GetPolyMesh(m);
    if (mesh == nullptr) throw Exception("Mesh " + std::to_string(m) + " of the geometry is missing");
    return *mesh;
}

// Everything that would not survive the file, refused before the first byte
// is written: a missing mesh, or a quad (whose fourth corner the file cannot
// hold). The writing refuses the same, in the same order, as it goes.
void CheckWritable(const IGeometry& geometry) {
    const uint32 meshCount = geometry.GetNumPolyMeshes();
    for (uint32 m = 0; m < meshCount; ++m) {
        const IPolyMesh& mesh = MeshToWrite(geometry, m);
        for (const MeshChannels::Channel& channel : MeshChannels::kChannels)
            if (channel.role == MeshChannels::Role::Faces)
                FaceIndexCheck::CheckTriangles(mesh, channel.label, static_cast<const IPolyMesh::Face*>(channel.read(mesh)),
                                               channel.count(mesh));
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
        if (report.HasCallback()) report.Notify((table->CreatingFile + L" " + name + L" ...").c_str(), 0);

        SbmFile file;
        file.OpenForWriting(name.c_str(), host, table);
        // A refusal half-way leaves a replaced target as it was, but not a
        // device or pipe written in place: that is checked whole first.
        if (file.WritesInPlace()) CheckWritable(*geometry);
        const unsigned char header[6] = {0x53, 0x42, 0x4D, 0x1A, 4, 0};
        file.Write(header, sizeof header);
        const uint32 meshCount = geometry->GetNumPolyMeshes();
        file.WriteUInt32(meshCount);

        const std::wstring writing = table->WritingFile + L" " + name + L" ...";
        SectionWriter write(file);
        for (uint32 m = 0; m < meshCount; ++m) {
            const uint32 percent = m * 100u / meshCount;
            report.Notify(writing.c_str(), static_cast<uint8>(percent < 100u ? percent : 100u));

            const IPolyMesh& mesh = MeshToWrite(*geometry, m);
            write.WriteName(mesh);
            for (const MeshChannels::Channel& channel : MeshChannels::kChannels)
                write.WriteSection(mesh, channel);
        }
        file.Close();
    } catch (...) {
        StoreCurrentError(errorText);
    }
}

} // namespace MeshImporterExporter_sbm
