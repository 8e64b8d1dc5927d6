#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

// Moves positions, normals, binormals, tangents, UVs and vertex colours to
// target unchanged, in that order, emptying each source channel once copied.
// A channel that source does not have is emptied in target.
void MoveVertexChannels(IPolyMesh& source, IPolyMesh& target);

} // namespace QuorvelC_SDK_106
