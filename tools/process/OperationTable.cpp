#include "process/OperationTable.h"

namespace sbm_tool {

// The fixed order of `sbm process`, whatever the order of the options:
//   1. triangulate        (--triangulate)
//   2. scale              (--scale F)
//   3. normals            (--smooth-normals, --hard-normals)
//   4. tangent basis      (--tangents, --store-magnitudes)
// A new operation is one file with its factory, declared in
// OperationTable.h and listed here at its place.
std::vector<std::unique_ptr<ProcessOperation>> MakeProcessOperations() {
    std::vector<std::unique_ptr<ProcessOperation>> operations;
    operations.push_back(MakeTriangulateOperation());
    operations.push_back(MakeScaleOperation());
    operations.push_back(MakeNormalsOperation());
    operations.push_back(MakeTangentsOperation());
    return operations;
}

} // namespace sbm_tool
