// Poly meshes for the tangent tests.
#pragma once

#include "TriangleSoup.h"
#include "quorvel/sdk.h"

namespace mikktest {

// Fills an empty mesh with the soup: every corner its own position, normal
// and UV, position, normal and UV faces 3k.. (quads for a quad soup).
void FillMesh(QuorvelC_SDK_106::IPolyMesh& mesh, const Soup& soup);

} // namespace mikktest
