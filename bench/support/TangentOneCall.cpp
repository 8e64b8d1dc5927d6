/*
 * Times a single tangent basis calculation on a freshly built sphere, with the mesh, calculator
 * and error string all set up before the clock starts.
 */
#include "TangentOneCall.h"

#include <chrono>
#include <cstdio>

#include "UvSphere.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"

namespace benchsupport {

int TangentOneCall(unsigned stacks, unsigned slices) {
    using namespace QuorvelC_SDK_106;
    HostGeometry geometry(nullptr, L"bench");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    MakeUvSphere(mesh, stacks, slices);
    CMIKK_TangentBasisCalculator calc(nullptr);
    HostString error;
    const auto start = std::chrono::steady_clock::now();
    calc.CalculateTangentBasis(&mesh, false, &error, nullptr);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Checked after the clock has stopped; a failed call writes only to stderr, so standard output
    // never carries its time.
    if (!error.IsEmpty()) {
        std::fprintf(stderr, "%s\n", error.GetUTF8());
        return 1;
    }
    std::printf("%.9f\n", s);
    return 0;
}

} // namespace benchsupport
