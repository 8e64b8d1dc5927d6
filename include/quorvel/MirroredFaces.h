#pragma once

#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Vector.h"

namespace QuorvelC_SDK_106 {

// Whether the linear map that takes the x, y and z axes to these vectors
// turns space inside out (its determinant is negative), as a mirror does.
// Faces placed by such a map face outwards again only with their corners
// reversed (ReverseCorners).
bool IsMirroring(const Vector& x, const Vector& y, const Vector& z) noexcept;

// Reverses the corner order of the faces [first, first + count) of every face
// list of `mesh`, cage faces included. Each face keeps its first corner and
// takes the others backwards: (a, b, c) becomes (a, c, b) and (a, b, c, d)
// becomes (a, d, c, b), in every list alike, so corner k of each list still
// belongs to one and the same vertex. A list shorter than the range is
// reversed as far as it goes.
void ReverseCorners(IPolyMesh& mesh, uint32 first, uint32 count) noexcept;

} // namespace QuorvelC_SDK_106
