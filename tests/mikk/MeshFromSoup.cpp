#include "MeshFromSoup.h"

namespace mikktest {

using namespace QuorvelC_SDK_106;

void FillMesh(IPolyMesh& mesh, const Soup& soup) {
    for (std::size_t c = 0; c < soup.Corners(); ++c) {
        mesh.AddPosition(Vector(soup.position[3 * c], soup.position[3 * c + 1], soup.position[3 * c + 2]));
        mesh.AddNormal(Vector(soup.normal[3 * c], soup.normal[3 * c + 1], soup.normal[3 * c + 2]));
        mesh.AddUV(Vector2(soup.texcoord[2 * c], soup.texcoord[2 * c + 1]));
    }
    const uint32 n = static_cast<uint32>(soup.cornersPerFace);
    for (uint32 f = 0; f < soup.Faces(); ++f) {
        IPolyMesh::Face face;
        face.SetQuad(n == 4);
        for (uint32 k = 0; k < n; ++k)
            face.SetIndex(k, f * n + k);
        mesh.AddPositionFace(face);
        mesh.AddNormalFace(face);
        mesh.AddUVFace(face);
    }
}

} // namespace mikktest
