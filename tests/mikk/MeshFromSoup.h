// Poly meshes for the tangent tests.
#pragma once

#include "TriangleSoup.h"
#include "quorvel/sdk.h"

namespace mikktest {

// Fills an empty mesh with the soup: every corner its own position, normal
// and UV, position faces 3k.. (quads for a quad soup), and normal and UV
// faces the same, or with ownLists lists of their own that name the same
// values elsewhere in their channels.
void FillMesh(QuorvelC_SDK_106::IPolyMesh& mesh, const Soup& soup, bool ownLists = false);

} // namespace mikktest
