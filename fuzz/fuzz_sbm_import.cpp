// Feeds arbitrary bytes to the SBM reader as a file, with the pass-over flags
// taken from the last byte (trailing bytes are never read). A file that reads
// is written back and read again, which must give the same meshes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

using namespace QuorvelC_SDK_106;

namespace {

std::string ScratchPath(const char* what) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-" + std::to_string(::getpid()) + what;
}

SbmPassOver PassOver(unsigned flags) { return SbmPassOver{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0}; }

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
    if (!ReadSbmFile(input, geometry, PassOver(flags)).empty()) return 0;
    geometry.GetMemoryUsage();
    try {
        geometry.Validate();
    } catch (const Exception&) {
    }

    if (!WriteSbmFile(copy, geometry).empty()) std::abort();
    HostGeometry again(nullptr, L"again");
    if (!ReadSbmFile(copy, again).empty() || again.GetNumPolyMeshes() != geometry.GetNumPolyMeshes()) std::abort();
    for (uint32 i = 0; i < again.GetNumPolyMeshes(); ++i)
        if (again.GetPolyMesh(i)->GetMemoryUsage() != geometry.GetPolyMesh(i)->GetMemoryUsage()) std::abort();
    return 0;
}
