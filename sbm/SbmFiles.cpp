#include "quorvel/SbmFiles.h"

#include "quorvel/HostString.h"
#include "quorvel/sbm.h"

namespace QuorvelC_SDK_106 {

using namespace MeshImporterExporter_sbm;

namespace {

// Paths given by programs are bytes; one that is not UTF-8 cannot be named.
bool ToName(const std::string& path, HostString& name, std::string& error) {
    if (name.SetUTF8(path.c_str())) return true;
    error = "path is not valid UTF-8";
    return false;
}

} // namespace

std::string ReadSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress) noexcept {
    return ReadSbmFile(path, geometry, SbmPassOver{}, progress);
}

std::string ReadSbmFile(const std::string& path, IGeometry& geometry, const SbmPassOver& passOver,
                        IProgressCallback* progress) noexcept {
    try {
        HostString name, error;
        std::string message;
        if (!ToName(path, name, message)) return message;
        Translations table("");
        MeshImporter_SBM importer(nullptr, &table);
        importer.Import(&name, passOver.tangentBasis, passOver.uvs, passOver.vertexColors, passOver.tangents, &geometry,
                        &error, progress);
        return error.GetUTF8();
    } catch (...) {
        return "Unhandled exception";
    }
}

std::string WriteSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress) noexcept {
    try {
        HostString name, error;
        std::string message;
        if (!ToName(path, name, message)) return message;
        Translations table("");
        MeshExporter_SBM exporter(nullptr, &table);
        exporter.Export(&name, &geometry, &error, progress);
        return error.GetUTF8();
    } catch (...) {
        return "Unhandled exception";
    }
}

} // namespace QuorvelC_SDK_106
