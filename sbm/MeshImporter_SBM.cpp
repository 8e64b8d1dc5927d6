/*
 * Reads a mesh file into a geometry: magic, two version bytes, mesh count, then for each mesh a
 * name and a run of counted sections. Import lists the sections the version has, marks those the
 * caller's flags leave out, and walks the list in file order, reading or passing over each one.
 * ChannelsAhead resizes channels on another thread meanwhile, so a section is read only after
 * WaitFor. Failures inside Import's try block end as text in the error string, not as exceptions.
 */
#include "quorvel/sbm/MeshImporter_SBM.h"

#include <cstring>
#include <string>
#include <vector>

#include "quorvel/HostString.h"
#include "quorvel/sbm/Translations.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IHost.h"
#include "quorvel/sdk/IString.h"
#include "sbm/ChannelsAhead.h"
#include "sbm/SbmFile.h"
#include "sbm/SbmPluginInfo.h"
#include "sbm/SectionReader.h"
#include "quorvel/sdk/CurrentError.h"
#include "sdk/ProgressScope.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

namespace {

constexpr unsigned char kMagic[4] = {0x53, 0x42, 0x4D, 0x1A};

// The reports while a mesh record is read: before the section of a row.
// Vertex colours are a section from version 4 on; version 3 has occlusion
// values after the cage instead.
struct ProgressStep {
    MeshChannels::Id before;
    const wchar_t* text;
    uint8 percent;
};
// Percentages run within one mesh and start again at 0 with the next. A section without a row is
// read without a report, and the row at 45 is not used below version 4.
constexpr ProgressStep kProgressSteps[] = {
    {MeshChannels::Id::positions, L" (vertex positions)", 0},
    {MeshChannels::Id::normals, L" (tangent basis)", 20},
    {MeshChannels::Id::uvs, L" (UVs)", 40},
    {MeshChannels::Id::vertexColors, L" (vcols)", 45},
    {MeshChannels::Id::positionFaces, L" (position indices)", 50},
    {MeshChannels::Id::normalFaces, L" (tangent basis indices)", 65},
    {MeshChannels::Id::uvFaces, L" (UV indices)", 75},
    {MeshChannels::Id::cageFaces, L" (cage)", 90},
};

struct IgnoreFlags {
    bool tangentBasis, uvs, vertexColors, tangents;
};

// Tells whether the caller's flags leave a section out. Tangents go with either of two flags:
// ignoring the tangent basis drops them even when ignore.tangents is false.
bool Skipped(MeshChannels::SbmSkip skip, IgnoreFlags ignore) noexcept {
    switch (skip) {
    case MeshChannels::SbmSkip::Never: return false;
    case MeshChannels::SbmSkip::TangentBasis: return ignore.tangentBasis;
    case MeshChannels::SbmSkip::Tangents: return ignore.tangentBasis || ignore.tangents;
    case MeshChannels::SbmSkip::UVs: return ignore.uvs;
    case MeshChannels::SbmSkip::VertexColors: return ignore.vertexColors;
    }
    // Reached only by a value outside the enumerators, whose section is then read rather than
    // passed over.
    return false;
}

} // namespace

MeshImporter_SBM::MeshImporter_SBM(IHost* host, Translations* table) noexcept : IMeshImporter(host), table(table) {}

void MeshImporter_SBM::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

const wchar_t* MeshImporter_SBM::GetPluginName() const { return L"SBM Importer"; }
const wchar_t* MeshImporter_SBM::GetPluginDescription() const { return table->Description.c_str(); }
const wchar_t* MeshImporter_SBM::GetPluginAuthor() const { return kSbmPluginAuthor; }

void MeshImporter_SBM::GetPluginVersion(sVERSION& v) const { GetSbmPluginVersion(v); }

const wchar_t* MeshImporter_SBM::GetPluginFileFilter() const { return kSbmFileFilter; }

void MeshImporter_SBM::GetPluginGUID(sGUID& g) const {
    g = sGUID{0xB98D2930, 0x7D58, 0x4586, {0xA5, 0x60, 0x53, 0x9C, 0x1C, 0x97, 0x6E, 0x4D}};
}

// Tests the extension first, so that a file of another type is not opened here, then the first
// four bytes. A file that cannot be opened or is shorter than four bytes throws inside the try and
// is answered with false.
bool MeshImporter_SBM::CanImport(IString* fileName) {
    if (!HasSbmExtension(host, fileName)) return false;
    try {
        SbmFile file;
        file.OpenForReading(fileName->GetUnicode(), host, table);
        unsigned char magic[4];
        file.Read(magic, 4);
        file.Close();
        return std::memcmp(magic, kMagic, 4) == 0;
    } catch (...) {
        return false;
    }
}

void MeshImporter_SBM::Import(IString* fileName, bool ignoreTangentBasis, bool ignoreUVs, bool ignoreVertexColors,
                              bool ignoreTangents, IGeometry* geometry, IString* error, IProgressCallback* progress) {
    // Takes the message when the caller passes no error string.
    HostString scratch;
    IString& errorText = error != nullptr ? *error : scratch;
    // Declared first so that its closing report comes after the file is closed.
    ProgressScope report(progress);
    try {
        if (fileName == nullptr) throw Exception(table->CannotAccessFile + L" ");
        if (geometry == nullptr) throw Exception(std::string("No geometry to read into"));
        const std::wstring name = fileName->GetUnicode();
        const std::wstring prefix = table->ReadingFile + L" " + name + L" ...";
        const auto step = [&](const wchar_t* what, uint8 percent) {
            if (report.HasCallback()) report.Notify((prefix + what).c_str(), percent);
        };
        step(L"", 0);

        SbmFile file;
        file.OpenForReading(name.c_str(), host, table);
        unsigned char magic[4];
        file.Read(magic, 4);
        if (std::memcmp(magic, kMagic, 4) != 0) throw Exception(table->InvalidMagic + L" " + name);
        unsigned char version[2];
        file.Read(version, 2);
        const unsigned major = version[0], minor = version[1];
        // Refuses everything below 2.2: the bytes 2, 1 fail, while 2, 2 and 3, 0 pass.
        if (major < 2 || (major == 2 && minor < 2)) throw Exception(table->UnsupportedVersion + L" " + name);
        const uint32 meshCount = file.ReadUInt32();

        const IgnoreFlags ignore{ignoreTangentBasis, ignoreUVs, ignoreVertexColors, ignoreTangents};
        SectionReader read(file, *table);
        for (uint32 m = 0; m < meshCount; ++m) {
            IPolyMesh* mesh = geometry->AddPolyMesh();
            if (mesh == nullptr) throw Exception(table->CannotCreatePolyMesh);
            read.ReadName(*mesh);

            // The list has to match the file section by section: an ignored one stays in it with
            // read false, since its bytes must still be passed over. Only vertexColors is left out
            // entirely, up to version 3, where the file has no such section.
            std::vector<ChannelsAhead::Section> sections;
            for (const MeshChannels::Channel& channel : MeshChannels::kChannels)
                if (channel.id != MeshChannels::Id::vertexColors || major > 3)
                    sections.push_back({&channel, !Skipped(channel.sbmSkip, ignore)});
            // Built after the name is read, when the file position is at the first section's
            // count. It lives for one pass of the loop, so its destructor joins the worker before
            // the next mesh is added.
            ChannelsAhead ahead(file, *mesh, sections);
            for (std::size_t i = 0; i < sections.size(); ++i) {
                const MeshChannels::Channel& channel = *sections[i].channel;
                for (const ProgressStep& p : kProgressSteps)
                    if (p.before == channel.id) step(p.text, p.percent);
                // The worker does not resize channels that are not read, so this path needs no
                // wait.
                if (!sections[i].read) {
                    file.SkipArray(channel.sbmSize);
                    continue;
                }
                // Without this wait the reader and the worker could resize the same channel at
                // once.
                ahead.WaitFor(static_cast<int>(i));
                read.ReadSection(*mesh, channel);
            }

            step(L" (ao)", 95);
            // Only version 3 has this array after the sections. It stands in for vertex colours,
            // so the same flag drops it, at four bytes for each value.
            if (major == 3) {
                if (ignoreVertexColors)
                    file.SkipArray(4);
                else
                    read.ReadAmbientOcclusion(*mesh);
            }
        }
        file.Close();
    } catch (...) {
        // Meshes added before the failure are not removed from geometry here.
        StoreCurrentError(errorText);
    }
}

} // namespace MeshImporterExporter_sbm
