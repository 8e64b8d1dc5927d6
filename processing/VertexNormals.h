#pragma once

#include "quorvel/PolyMeshChannels.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106::VertexNormals {

// The mesh's vertex normals, computed on its storage; mesh names it in
// messages. Both throw on failure (broken face data, no memory, a refusing
// callback) and report "Allocating normals..." first, then about every 5 %.

// One area-weighted unit normal per position (double accumulators); the
// normal faces are emptied, so the position faces index the normals.
void Average(MeshStorage& storage, const IPolyMesh& mesh, IProgressCallback* callback);

// One flat unit normal per face, and normal faces naming it at every corner.
void Harden(MeshStorage& storage, const IPolyMesh& mesh, IProgressCallback* callback);

} // namespace QuorvelC_SDK_106::VertexNormals
