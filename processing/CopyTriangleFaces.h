#pragma once

#include "quorvel/sdk/IPolyMesh.h"

namespace QuorvelC_SDK_106 {

// Moves every face list of a mesh of triangles only to target, record for
// record, emptying each source list once it has been copied. When a copy
// fails, the lists already moved are put back into source before the
// Exception leaves, so that source stays whole.
void CopyTriangleFaces(IPolyMesh& source, IPolyMesh& target);

} // namespace QuorvelC_SDK_106
