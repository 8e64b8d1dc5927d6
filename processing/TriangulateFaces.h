#pragma once

#include "processing/SplitFaces.h"

namespace QuorvelC_SDK_106 {

// Empties target's channels and face lists, then fills its face lists with the
// triangles of source's faces: a mesh of triangles only is copied whole,
// anything with a quad is split. Source is not changed; vertex channels are
// left to the caller. False when source has no positions or no faces, so
// that its face lists are not the caller's to take.
bool TriangulateFaces(const IPolyMesh& source, IPolyMesh& target, SplitOptions options, IProgressCallback* callback);

// Empties the vertex channels of mesh.
void EmptyVertexChannels(IPolyMesh& mesh);

// Empties the face lists and the cage faces of mesh.
void EmptyFaceLists(IPolyMesh& mesh);

// Empties every vertex channel, face list and the cage faces of mesh.
void EmptyMesh(IPolyMesh& mesh);

} // namespace QuorvelC_SDK_106
