// A flat square grid, 2 x 2 units in the x-z plane, facing +y.
#include "generate/MeshBuilder.h"
#include "generate/ShapeFunctions.h"

namespace sbm_generate {

using QuorvelC_SDK_106::Vector;

void BuildPlane(MeshBuilder& builder, unsigned size) {
    builder.SetCageExtrusion(0.05f);
    builder.AddGrid(size, size, [](float u, float v) {
        return SurfacePoint{Vector(-1.0f + 2.0f * u, 0.0f, 1.0f - 2.0f * v), Vector(0, 1, 0), Vector(1, 0, 0)};
    });
}

} // namespace sbm_generate
