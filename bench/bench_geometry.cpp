// Whole-mesh measures against a plain pass over the same positions.
#include <benchmark/benchmark.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"

using namespace QuorvelC_SDK_106;

namespace {

// Only positions are filled, no faces. The returned reference is to a mesh added to `g`, so `g`
// has to stay alive while it is used. Vertex 1001 becomes (1, 0, 1.001): x wraps at 1000, y at 7,
// and z keeps growing.
IPolyMesh& MakePositions(HostGeometry& g, uint32 n) {
    IPolyMesh& mesh = *g.AddPolyMesh();
    mesh.ResizePositions(n);
    for (uint32 i = 0; i < n; ++i)
        mesh.SetPosition(i, Vector(float(i % 1000), float(i % 7), float(i) * 1e-3f));
    return mesh;
}

// Baseline: one read of every position.
void BM_ReadPositions(benchmark::State& state) {
    HostGeometry g(nullptr, L"b");
    IPolyMesh& mesh = MakePositions(g, uint32(state.range(0)));
    for (auto _ : state) {
        const Vector* p = mesh.GetPositions();
        float sum = 0;
        // Summing x, y and z makes the pass load the whole vector, and the sink below keeps the
        // loop from being optimised away.
        for (uint32 i = 0, n = mesh.GetNumPositions(); i < n; ++i)
            sum += p[i].x + p[i].y + p[i].z;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ComputeBounds(benchmark::State& state) {
    HostGeometry g(nullptr, L"b");
    MakePositions(g, uint32(state.range(0)));
    for (auto _ : state) {
        Bounds b;
        float radius;
        g.ComputeBounds(b, radius);
        benchmark::DoNotOptimize(radius);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both benchmarks take the same 1,048,576 positions, so their items per second compare directly.
BENCHMARK(BM_ReadPositions)->Arg(1 << 20);
BENCHMARK(BM_ComputeBounds)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
