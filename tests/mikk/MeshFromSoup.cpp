/*
 * Copies a soup into a mesh with one position, normal and UV entry per corner, values first and
 * then the faces that point at them. With ownLists the three face lists use different indices, so
 * a reader that takes a normal or UV by the position index can be caught.
 */
#include "MeshFromSoup.h"

namespace mikktest {

using namespace QuorvelC_SDK_106;

void FillMesh(IPolyMesh& mesh, const Soup& soup, bool ownLists) {
    const auto corners = static_cast<uint32>(soup.Corners());
    auto normal = [&](std::size_t c) { return Vector(soup.normal[3 * c], soup.normal[3 * c + 1], soup.normal[3 * c + 2]); };
    auto uv = [&](std::size_t c) { return Vector2(soup.texcoord[2 * c], soup.texcoord[2 * c + 1]); };
    for (std::size_t c = 0; c < corners; ++c) {
        mesh.AddPosition(Vector(soup.position[3 * c], soup.position[3 * c + 1], soup.position[3 * c + 2]));
        // Own lists: the normals in reverse corner order, the UVs behind a
        // copy of themselves in reverse.
        mesh.AddNormal(normal(ownLists ? corners - 1 - c : c));
        mesh.AddUV(uv(ownLists ? corners - 1 - c : c));
    }
    if (ownLists)
        for (std::size_t c = 0; c < corners; ++c)
            mesh.AddUV(uv(c));
    const uint32 n = static_cast<uint32>(soup.cornersPerFace);
    for (uint32 f = 0; f < soup.Faces(); ++f) {
        IPolyMesh::Face face, normalFace, uvFace;
        face.SetQuad(n == 4);
        normalFace.SetQuad(n == 4);
        uvFace.SetQuad(n == 4);
        for (uint32 k = 0; k < n; ++k) {
            face.SetIndex(k, f * n + k);
            // With 6 corners, corner 0 finds its normal at entry 5, the end of the reversed list,
            // and its UV at entry 6, the start of the forward copy.
            normalFace.SetIndex(k, ownLists ? corners - 1 - (f * n + k) : f * n + k);
            uvFace.SetIndex(k, ownLists ? corners + f * n + k : f * n + k);
        }
        mesh.AddPositionFace(face);
        mesh.AddNormalFace(normalFace);
        mesh.AddUVFace(uvFace);
    }
}

} // namespace mikktest
