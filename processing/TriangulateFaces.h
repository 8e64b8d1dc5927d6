#pragma once

#include "processing/SplitFaces.h"

namespace QuorvelC_SDK_106 {

// The triangulator's work: empties target, then gives it source's faces as
// triangles (a mesh of triangles only keeps its face lists, anything with a
// quad is split) and source's vertex channels unchanged, leaving source
// empty. The whole target is built before anything leaves source, so that a
// failure (a face list or channel without room, a refusal of the callback,
// broken face data) leaves source as it was. A source without positions or
// faces gives only its vertex channels.
void TriangulateMesh(IPolyMesh& source, IPolyMesh& target, SplitOptions options, IProgressCallback* callback);

} // namespace QuorvelC_SDK_106
