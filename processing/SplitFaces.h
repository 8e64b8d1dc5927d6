#pragma once

#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106 {

struct SplitOptions {
    bool useShortestDiagonal;
    bool preferDiagonal02;
};

// Writes the numTriangles triangles of source's faces, some of them quads, to
// target's face lists (sized once to exactly that count), splitting the face
// lists and the cage consistently; source is not changed. Face data are
// checked against the channels first; a broken mesh throws before target is
// sized. Reports "Triangulating <name> ..." about twenty times and throws
// "Aborted by user" when the callback refuses.
void SplitFaces(const IPolyMesh& source, IPolyMesh& target, uint32 numTriangles, SplitOptions options,
                IProgressCallback* callback);

} // namespace QuorvelC_SDK_106
