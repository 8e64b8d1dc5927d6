// The child that bench_tangents runs for the calculator of another version of
// the SDK: built against that version's headers and library (see
// bench/CMakeLists.txt), it times one call on the benchmark's sphere.
#include "TangentOneCall.h"
#include "UvSphere.h"

int main() { return benchsupport::TangentOneCall(benchsupport::kSphereStacks, benchsupport::kSphereSlices); }
