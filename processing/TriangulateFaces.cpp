#include "processing/TriangulateFaces.h"

#include <cstdint>
#include <string>

#include "processing/CopyTriangleFaces.h"
#include "processing/MeshBlocks.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

void EmptyVertexChannels(IPolyMesh& mesh) {
    mesh.ClearPositions();
    mesh.ClearNormals();
    mesh.ClearBinormals();
    mesh.ClearTangents();
    mesh.ClearUVs();
    mesh.ClearVertexColors();
}

void EmptyMesh(IPolyMesh& mesh) {
    EmptyVertexChannels(mesh);
    EmptyFaceLists(mesh);
}

bool TriangulateFaces(const IPolyMesh& source, IPolyMesh& target, SplitOptions options, IProgressCallback* callback) {
    EmptyMesh(target);
    const uint32 numFaces = source.GetNumPositionFaces();
    if (source.GetNumPositions() == 0 || numFaces == 0) return false;

    if (callback != nullptr) {
        const wchar_t* name = source.GetName();
        callback->Notify((std::wstring(L"Counting #tris on ") + (name ? name : L"") + L" ...").c_str(), 0);
    }
    const IPolyMesh::Face* faces = source.GetPositionFaces();
    uint64 numTriangles = numFaces;
    for (uint32 i = 0; i < numFaces; ++i)
        numTriangles += faces[i].corners[0] & 1u;

    if (numTriangles == numFaces) {
        CopyTriangleFaces(source, target);
        return true;
    }
    // More triangles than a face list can count cannot be stored either.
    if (numTriangles > UINT32_MAX) throw Exception(std::string(MeshBlocks::kPositionFaces.resizeError));
    SplitFaces(source, target, static_cast<uint32>(numTriangles), options, callback);
    return true;
}

void EmptyFaceLists(IPolyMesh& mesh) {
    mesh.ClearPositionFaces();
    mesh.ClearNormalFaces();
    mesh.ClearBinormalFaces();
    mesh.ClearTangentFaces();
    mesh.ClearUVFaces();
    mesh.ClearCageFaces();
}

} // namespace QuorvelC_SDK_106
