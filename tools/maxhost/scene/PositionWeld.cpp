/*
 * Converts each file position to host axes before welding, then records the index the welder
 * returns, which points into verts.
 */
#include "PositionWeld.h"

#include "AxisConversion.h"
#include "scenefiles/ExactWelder.h"

namespace maxscene {

WeldedPositions WeldPositions(const aiVector3D* positions, std::uint32_t count) {
    WeldedPositions out;
    out.of.resize(count);
    scenefiles::ExactWelder<Point3> weld(count);
    for (std::uint32_t i = 0; i < count; ++i) out.of[i] = weld.Index(ToHost(positions[i]));
    out.verts = weld.Values();
    return out;
}

} // namespace maxscene
