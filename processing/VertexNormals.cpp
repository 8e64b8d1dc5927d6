// Smooth and hard vertex normals of the poly mesh.

#include "quorvel/HostPolyMesh.h"

namespace QuorvelC_SDK_106 {

void HostPolyMesh::AverageNormals(IString& error, IProgressCallback*) {
    error.SetUTF8("Smooth normals are not available in this build");
}

void HostPolyMesh::HardenNormals(IString& error, IProgressCallback*) {
    error.SetUTF8("Hard normals are not available in this build");
}

} // namespace QuorvelC_SDK_106
