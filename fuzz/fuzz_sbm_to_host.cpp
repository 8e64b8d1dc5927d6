// Feeds arbitrary bytes to the import plug-in's path as an SBM file: the SBM
// reader (tangents passed over, as the plug-in reads), then the channel
// checks and the mesh builder into the stand-in host's scene. Every object
// the builder makes must be consistent: its faces inside its vertices, its
// explicit normals' corners inside the normals, its map faces inside the map
// vertices.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "importer/builder/MeshBuilder.h"
#include "max/CoreInterface.h"
#include "max/ImpInterface.h"
#include "max/MeshNormalSpec.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/sdk/Exception.h"

using namespace QuorvelC_SDK_106;

namespace {

std::string ScratchPath(const char* what) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-" + std::to_string(::getpid()) + what;
}

bool Inside(const DWORD* corners, int count) {
    return count >= 0 && corners[0] < DWORD(count) && corners[1] < DWORD(count) && corners[2] < DWORD(count);
}

void CheckObject(Mesh& mesh) {
    for (int f = 0; f < mesh.numFaces; ++f)
        if (!Inside(mesh.faces[f].v, mesh.numVerts)) std::abort();
    for (int channel = 0; channel < 2; ++channel) {
        if (!mesh.mapSupport(channel)) continue;
        if (mesh.getNumMapFaces(channel) != mesh.numFaces) std::abort();
        const TVFace* faces = mesh.mapFaces(channel);
        for (int f = 0; f < mesh.numFaces; ++f)
            if (!Inside(faces[f].t, mesh.getNumMapVerts(channel))) std::abort();
    }
    if (const MeshNormalSpec* normals = mesh.GetSpecifiedNormals(); normals != nullptr && normals->GetNumFaces() > 0) {
        if (normals->GetNumFaces() != mesh.numFaces) std::abort();
        for (int f = 0; f < normals->GetNumFaces(); ++f)
            for (int k = 0; k < 3; ++k) {
                const int n = normals->GetNormalIndex(f, k);
                if (n < 0 || n >= normals->GetNumNormals()) std::abort();
            }
    }
    mesh.checkNormals(TRUE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = ScratchPath("-host.sbm");
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    HostGeometry geometry(nullptr, L"fuzz");
    SbmPassOver passOver;
    passOver.tangents = true;
    if (!ReadSbmFile(input, geometry, passOver).empty()) return 0;

    maxhost::Scene& scene = maxhost::Core().GetSceneObject();
    {
        ImpInterface ii(scene);
        for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
            const std::size_t before = scene.Nodes().size();
            std::string notBuilt;
            bool built = false;
            try {
                built = MaxSbmImport::BuildSceneObject(*geometry.GetPolyMesh(i), ii, nullptr, 0, nullptr, notBuilt);
            } catch (const Exception&) { // a host array that cannot be sized
            }
            if (built != (scene.Nodes().size() == before + 1)) std::abort();
            if (!built) continue;
            auto* object = dynamic_cast<TriObject*>(scene.Nodes().back()->GetObjectRef());
            if (object == nullptr) std::abort();
            CheckObject(object->GetMesh());
        }
    }
    maxhost::Core().Reset();
    return 0;
}
