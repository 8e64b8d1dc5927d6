// The poly mesh's own tangent basis operation.

#include "quorvel/HostPolyMesh.h"

namespace QuorvelC_SDK_106 {

float HostPolyMesh::CalculateTangentBasis(bool, IString& error, IProgressCallback*) {
    error.SetUTF8("The tangent basis calculation is not available in this build");
    return 1.0f;
}

} // namespace QuorvelC_SDK_106
