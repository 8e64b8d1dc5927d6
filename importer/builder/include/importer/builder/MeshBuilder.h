#pragma once

#include <string>

#include "quorvel/sdk/IHost.h"
#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/IProgressCallback.h"

class ImpInterface;

namespace MaxSbmImport {

// Turns one poly mesh into a scene node holding a new triangle-mesh object:
// positions and normals from the file's axes (x, y, z) to the host's
// (x, -z, y), the triangles with all edges visible, explicit normals (or
// averaged ones when the mesh has none), vertex colours on map channel 0 and
// UVs as texture vertices. Each host array is sized once and then filled in
// place by a parallel loop; sizing, reports and node operations stay on the
// calling thread.
//
// Reports go to `progress` (may be null), each with `percent`; only the
// answer to "Creating object" counts: false ends the run by raising
// Exception("Aborted by user") before the node is added. A host array that
// cannot be sized raises Exception too. Either way nothing of this mesh
// stays behind.
//
// Channels are checked first (CheckChannels): each problem is logged through
// `host` (may be null). A mesh whose position faces are broken gets no node;
// the answer is then false and `notBuilt` holds the problem text. Otherwise
// the node is in the scene and the answer is true.
bool BuildSceneObject(const QuorvelC_SDK_106::IPolyMesh& mesh, ImpInterface& ii,
                      QuorvelC_SDK_106::IProgressCallback* progress, QuorvelC_SDK_106::uint8 percent,
                      QuorvelC_SDK_106::IHost* host, std::string& notBuilt);

} // namespace MaxSbmImport
