#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

// Copies positions, normals, binormals, tangents, UVs and vertex colours to
// target unchanged, in that order; source is not changed. A channel that
// source does not have is emptied in target.
void CopyVertexChannels(const IPolyMesh& source, IPolyMesh& target);

} // namespace QuorvelC_SDK_106
