// Feeds arbitrary bytes to the SBM reader as a file, with the pass-over flags
// taken from the last byte (trailing bytes are never read). A file that reads
// is written back and read again, which must give the same meshes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/sbm.h"

using namespace QuorvelC_SDK_106;
using namespace MeshImporterExporter_sbm;

namespace {

std::string ScratchPath(const char* what) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-" + std::to_string(::getpid()) + what;
}

std::string Import(const std::string& path, unsigned flags, IGeometry& geometry) {
    Translations table("");
    MeshImporter_SBM importer(nullptr, &table);
    HostString name, error;
    name.SetUTF8(path.c_str());
    importer.Import(&name, flags & 1, flags & 2, flags & 4, flags & 8, &geometry, &error, nullptr);
    return error.GetUTF8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = ScratchPath(".sbm");
    static const std::string copy = ScratchPath("-copy.sbm");
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    const unsigned flags = size > 0 ? data[size - 1] : 0;

    HostGeometry geometry(nullptr, L"fuzz");
    if (!Import(input, flags, geometry).empty()) return 0;
    geometry.GetMemoryUsage();
    try {
        geometry.Validate();
    } catch (const Exception&) {
    }

    Translations table("");
    MeshExporter_SBM exporter(nullptr, &table);
    HostString name, error;
    name.SetUTF8(copy.c_str());
    exporter.Export(&name, &geometry, &error, nullptr);
    if (!error.IsEmpty()) std::abort();
    HostGeometry again(nullptr, L"again");
    if (!Import(copy, 0, again).empty() || again.GetNumPolyMeshes() != geometry.GetNumPolyMeshes()) std::abort();
    for (uint32 i = 0; i < again.GetNumPolyMeshes(); ++i)
        if (again.GetPolyMesh(i)->GetMemoryUsage() != geometry.GetPolyMesh(i)->GetMemoryUsage()) std::abort();
    return 0;
}
