/*
 * Moves a mesh into another one as triangles. TriangulateMesh counts the triangles first, and the
 * count picks the path: without quads every channel is handed over by ChannelTransfer, otherwise
 * SplitFaces writes new face lists and only the vertex channels are transferred. In each path
 * Prepare runs before Finish.
 */
#include "processing/TriangulateFaces.h"

#include <cstdint>
#include <string>

#include "processing/ChannelTransfer.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

namespace {

using MeshChannels::Channel;
using MeshChannels::Role;

bool VertexChannels(const Channel& c) { return c.role == Role::Vertex; }
bool FaceLists(const Channel& c) { return c.role != Role::Vertex; }
bool Everything(const Channel&) { return true; }

// The triangles of the position faces: one per triangle, two per quad.
uint64 CountTriangles(const IPolyMesh::Face* faces, uint32 numFaces) noexcept {
    // Counted in 64 bits, since quads can double the number: 3,000,000,000 quads make
    // 6,000,000,000 triangles.
    uint64 quads = 0;
    for (uint32 i = 0; i < numFaces; ++i)
        quads += faces[i].corners[0] & 1u;
    return numFaces + quads;
}

} // namespace

void TriangulateMesh(IPolyMesh& source, IPolyMesh& target, SplitOptions options, IProgressCallback* callback) {
    // Emptied before source is read, so the two must be different meshes.
    MeshChannels::EmptyAll(target);
    const ChannelTransfer transfer(source, target);
    const IPolyMesh& from = source;
    const uint32 numFaces = from.GetNumPositionFaces();
    if (from.GetNumPositions() == 0 || numFaces == 0) {
        transfer.Prepare(VertexChannels);
        transfer.Finish(VertexChannels);
        return;
    }

    if (callback != nullptr) {
        const wchar_t* name = from.GetName();
        callback->Notify((std::wstring(L"Counting #tris on ") + (name ? name : L"") + L" ...").c_str(), 0);
    }
    const uint64 numTriangles = CountTriangles(from.GetPositionFaces(), numFaces);
    if (numTriangles == numFaces) {
        transfer.Prepare(Everything);
        transfer.Finish(Everything);
        return;
    }
    // More triangles than a face list can count cannot be stored either.
    if (numTriangles > UINT32_MAX)
        throw Exception(std::string(MeshChannels::Get(MeshChannels::Id::positionFaces).resizeText));
    SplitFaces(from, target, static_cast<uint32>(numTriangles), options, callback);
    // Only after SplitFaces, which still reads source's positions and UVs and may throw.
    transfer.Prepare(VertexChannels);
    transfer.Finish(VertexChannels);
    // The split wrote new lists instead of moving these, so source's own are dropped last.
    for (const Channel& c : MeshChannels::kChannels)
        if (FaceLists(c)) c.clear(source);
}

} // namespace QuorvelC_SDK_106
