// The poly mesh's own tangent basis operation: a MikkTSpace calculator on the
// host of the mesh's geometry.

#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"

namespace QuorvelC_SDK_106 {

float HostPolyMesh::CalculateTangentBasis(bool storeMagnitudes, IString& error, IProgressCallback* callback) {
    const HostGeometry* geometry = dynamic_cast<const HostGeometry*>(owner);
    if (geometry == nullptr) {
        error.SetUTF8("Tangent basis: the mesh does not belong to a geometry of this library");
        return 1.0f;
    }
    if (geometry->GetHost() == nullptr) {
        error.SetUTF8("Tangent basis: the mesh's geometry has no host services");
        return 1.0f;
    }
    CMIKK_TangentBasisCalculator calculator(geometry->GetHost());
    return calculator.CalculateTangentBasis(this, storeMagnitudes, &error, callback);
}

} // namespace QuorvelC_SDK_106
