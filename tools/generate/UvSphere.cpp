// A unit sphere of latitude rings and longitude segments (twice as many),
// with a texture seam at u = 0 and one triangle per cell at the poles.
#include <cmath>

#include "generate/MeshBuilder.h"
#include "generate/ShapeFunctions.h"

namespace sbm_generate {

using QuorvelC_SDK_106::Vector;

void BuildSphere(MeshBuilder& builder, unsigned size) {
    const unsigned rings = size < 2 ? 2 : size;
    builder.SetCageExtrusion(0.05f);
    builder.AddGrid(
        2 * rings, rings,
        [](float u, float v) {
            const double phi = 2.0 * M_PI * u, theta = M_PI * v;
            const auto n = Vector(float(std::sin(theta) * std::cos(phi)), float(std::cos(theta)),
                                  float(std::sin(theta) * std::sin(phi)));
            return SurfacePoint{n, n, Vector(float(-std::sin(phi)), 0.0f, float(std::cos(phi)))};
        },
        true, true);
}

} // namespace sbm_generate
