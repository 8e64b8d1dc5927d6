#pragma once

#include "max/Point3.h"
#include "quorvel/sdk/Vector.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The host is z-up, the file y-up: host (x, y, z) is file (x, z, -y).
inline QuorvelC_SDK_106::Vector ToFileAxes(const Point3& p) noexcept {
    return QuorvelC_SDK_106::Vector(p.x, p.z, -p.y);
}

} // namespace Quorvel_3dsmax_sbm_exporter
