// The host's render normals (Mesh::buildNormals) and averaged normals
// (MeshNormalSpec::AverageNormals) on a grid of two million triangles, each
// against the floor of computing every face normal once. Compare the times of
// the same run: the ratio is what matters.
#include <memory>

#include <benchmark/benchmark.h>

#include "max/MeshNormalSpec.h"
#include "max/PolyObject.h"
#include "max/TriObject.h"

namespace {

constexpr int kSide = 1000;  // 1000 x 1000 cells = 2,000,000 triangles

// A gently curved grid of quads, made as a polygon object and converted to
// triangles; `stripes` smoothing groups in bands of 10 rows (1: one group
// everywhere).
void MakeGrid(Mesh& mesh, int stripes) {
    const int row = kSide + 1;
    PolyObject grid;
    for (int i = 0; i < row * row; ++i) {
        const int x = i % row, y = i / row;
        grid.verts.emplace_back(float(x), float(y), float((x * x + y * y) % 97) * 0.01f);
    }
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        const int a = (cell / kSide) * row + cell % kSide;
        grid.faces.push_back({{a, a + 1, a + row + 1, a + row}, DWORD(1) << ((cell / kSide / 10) % stripes)});
    }
    std::unique_ptr<Object> tri(grid.ConvertToType(0, kTriObjectClassID));
    mesh = static_cast<TriObject*>(tri.get())->mesh;
}

void BM_FaceNormalsFloor(benchmark::State& state) {
    Mesh mesh;
    MakeGrid(mesh, 1);
    for (auto _ : state) {
        Point3 sum;
        for (int f = 0; f < mesh.numFaces; ++f) sum += mesh.FaceNormal(DWORD(f), TRUE);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * mesh.numFaces);
}

void BM_RenderNormals(benchmark::State& state) {
    Mesh mesh;
    MakeGrid(mesh, int(state.range(0)));
    for (auto _ : state) {
        mesh.buildNormals();
        benchmark::DoNotOptimize(mesh.getRVertPtr(0));
    }
    state.SetItemsProcessed(state.iterations() * mesh.numFaces);
}

void BM_AverageNormals(benchmark::State& state) {
    Mesh mesh;
    MakeGrid(mesh, int(state.range(0)));
    mesh.SpecifyNormals();
    for (auto _ : state) {
        mesh.GetSpecifiedNormals()->AverageNormals(false, 0.0f, true, nullptr);
        benchmark::DoNotOptimize(mesh.GetSpecifiedNormals()->GetNumNormals());
    }
    state.SetItemsProcessed(state.iterations() * mesh.numFaces);
}

BENCHMARK(BM_FaceNormalsFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderNormals)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AverageNormals)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
