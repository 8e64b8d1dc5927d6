// A ring torus around the y axis: radius 1 to the tube's centre, tube radius
// 0.35; twice as many segments around the ring as around the tube.
#include <cmath>

#include "generate/MeshBuilder.h"
#include "generate/ShapeFunctions.h"

namespace sbm_generate {

using QuorvelC_SDK_106::Vector;

void BuildTorus(MeshBuilder& builder, unsigned size) {
    const unsigned tube = size < 3 ? 3 : size;
    builder.SetCageExtrusion(0.03f);
    builder.AddGrid(2 * tube, tube, [](float u, float v) {
        constexpr double kRing = 1.0, kTube = 0.35;
        const double alpha = 2.0 * M_PI * u, beta = -2.0 * M_PI * v;
        const double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
        const double r = kRing + kTube * cb;
        return SurfacePoint{Vector(float(r * ca), float(kTube * sb), float(r * sa)),
                            Vector(float(cb * ca), float(sb), float(cb * sa)), Vector(float(-sa), 0.0f, float(ca))};
    });
}

} // namespace sbm_generate
