#pragma once

#include "processing/SplitFaces.h"

namespace QuorvelC_SDK_106 {

// Empties target's channels and face lists, then fills its face lists with the
// triangles of source's faces: a mesh of triangles only is copied whole,
// anything with a quad is split. Vertex channels are left to the caller.
void TriangulateFaces(IPolyMesh& source, IPolyMesh& target, SplitOptions options, IProgressCallback* callback);

// Empties every vertex channel, face list and the cage faces of mesh.
void EmptyMesh(IPolyMesh& mesh);

} // namespace QuorvelC_SDK_106
