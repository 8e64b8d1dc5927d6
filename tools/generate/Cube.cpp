// A cube of edge 2 around the origin: six grids with their own vertices, so
// that every side keeps its flat normal and a full texture square.
#include "generate/MeshBuilder.h"
#include "generate/ShapeFunctions.h"

namespace sbm_generate {

using QuorvelC_SDK_106::Vector;

void BuildCube(MeshBuilder& builder, unsigned size) {
    // Normal and u direction of each side; v runs along normal x u.
    const Vector sides[6][2] = {
        {Vector(1, 0, 0), Vector(0, 0, -1)}, {Vector(-1, 0, 0), Vector(0, 0, 1)}, {Vector(0, 1, 0), Vector(1, 0, 0)},
        {Vector(0, -1, 0), Vector(1, 0, 0)}, {Vector(0, 0, 1), Vector(1, 0, 0)},  {Vector(0, 0, -1), Vector(-1, 0, 0)},
    };
    builder.SetCageExtrusion(0.1f);
    for (const auto& side : sides) {
        const Vector n = side[0], t = side[1];
        const Vector b(n.y * t.z - n.z * t.y, n.z * t.x - n.x * t.z, n.x * t.y - n.y * t.x);
        builder.AddGrid(size, size, [n, t, b](float u, float v) {
            const float s = 2.0f * u - 1.0f, r = 2.0f * v - 1.0f;
            return SurfacePoint{Vector(n.x + s * t.x + r * b.x, n.y + s * t.y + r * b.y, n.z + s * t.z + r * b.z), n,
                                t};
        });
    }
}

} // namespace sbm_generate
