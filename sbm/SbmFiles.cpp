#include "quorvel/SbmFiles.h"

#include "quorvel/HostString.h"
#include "quorvel/sbm.h"

namespace QuorvelC_SDK_106 {

using namespace MeshImporterExporter_sbm;

namespace {

// Runs one plug-in on a file: work(name, table, error) with the path as the
// plug-in's file name and an empty message table. Paths given by programs
// are bytes; one that is not UTF-8 cannot be named.
template <class Work> std::string OnFile(const std::string& path, Work work) noexcept {
    try {
        HostString name, error;
        if (!name.SetUTF8(path.c_str())) return "path is not valid UTF-8";
        Translations table("");
        work(name, table, error);
        return error.GetUTF8();
    } catch (...) {
        return "Unhandled exception";
    }
}

} // namespace

std::string ReadSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress) noexcept {
    return ReadSbmFile(path, geometry, SbmPassOver{}, progress);
}

std::string ReadSbmFile(const std::string& path, IGeometry& geometry, const SbmPassOver& passOver,
                        IProgressCallback* progress) noexcept {
    return OnFile(path, [&](HostString& name, Translations& table, HostString& error) {
        MeshImporter_SBM importer(nullptr, &table);
        importer.Import(&name, passOver.tangentBasis, passOver.uvs, passOver.vertexColors, passOver.tangents, &geometry,
                        &error, progress);
    });
}

std::string WriteSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress) noexcept {
    return OnFile(path, [&](HostString& name, Translations& table, HostString& error) {
        MeshExporter_SBM exporter(nullptr, &table);
        exporter.Export(&name, &geometry, &error, progress);
    });
}

} // namespace QuorvelC_SDK_106
