// The poly mesh's whole-mesh operations: thin adapters from the mesh
// interface to the algorithms of processing/, which work on the storage.

#include "processing/MeshMeasures.h"
#include "processing/VertexNormals.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"
#include "quorvel/sdk/CurrentError.h"

namespace QuorvelC_SDK_106 {

float HostPolyMesh::GetMaxCageExtrusion() const { return MeshMeasures::MaxCageExtrusion(storage); }

float HostPolyMesh::GetMemoryUsage() const { return MeshMeasures::MemoryUsage(storage); }

void HostPolyMesh::Scale(float factor) { MeshMeasures::Scale(storage, factor); }

void HostPolyMesh::ComputeBounds(Bounds& box, float& radius) const {
    MeshMeasures::ComputeBounds(storage, box, radius);
}

// Nothing is returned and no exception from the averaging gets past the catch, so the error text
// is how a caller learns of a failure. HardenNormals works the same way.
void HostPolyMesh::AverageNormals(IString& error, IProgressCallback* callback) {
    try {
        VertexNormals::Average(storage, *this, callback);
    } catch (...) {
        StoreCurrentError(error);
    }
}

void HostPolyMesh::HardenNormals(IString& error, IProgressCallback* callback) {
    try {
        VertexNormals::Harden(storage, *this, callback);
    } catch (...) {
        StoreCurrentError(error);
    }
}

// A MikkTSpace calculator on the host of the mesh's geometry.
float HostPolyMesh::CalculateTangentBasis(bool storeMagnitudes, IString& error, IProgressCallback* callback) {
    // The cast gives null both for a mesh without an owner and for an owner of another class, so
    // one test covers the two cases.
    const HostGeometry* geometry = dynamic_cast<const HostGeometry*>(owner);
    if (geometry == nullptr) {
        error.SetUTF8("Tangent basis: the mesh does not belong to a geometry of this library");
        // The 1.0f returned here and below is only a filler; the error text marks the failure.
        return 1.0f;
    }
    if (geometry->GetHost() == nullptr) {
        error.SetUTF8("Tangent basis: the mesh's geometry has no host services");
        return 1.0f;
    }
    // The calculator lives just for this call, and it is built on the geometry's host, which is
    // why a null host is turned away first.
    CMIKK_TangentBasisCalculator calculator(geometry->GetHost());
    return calculator.CalculateTangentBasis(this, storeMagnitudes, &error, callback);
}

} // namespace QuorvelC_SDK_106
