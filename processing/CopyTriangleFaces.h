#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

// Copies every face list of a mesh of triangles only to target, record for
// record; source is not changed.
void CopyTriangleFaces(const IPolyMesh& source, IPolyMesh& target);

} // namespace QuorvelC_SDK_106
