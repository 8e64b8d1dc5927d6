// The host's render normals (Mesh::buildNormals) and averaged normals
// (MeshNormalSpec::AverageNormals) on a grid of two million triangles, each
// against the floor of computing every face normal once. Compare the times of
// the same run: the ratio is what matters.
#include <benchmark/benchmark.h>

#include "max/Mesh.h"
#include "max/MeshNormalSpec.h"

namespace {

constexpr int kSide = 1000;  // 1000 x 1000 cells = 2,000,000 triangles

// A gently curved grid; `stripes` smoothing groups in bands of 10 rows (1:
// one group everywhere).
void MakeGrid(Mesh& mesh, int stripes) {
    const int row = kSide + 1;
    mesh.setNumVerts(row * row);
    for (int y = 0; y < row; ++y)
        for (int x = 0; x < row; ++x)
            mesh.verts[y * row + x] = Point3(float(x), float(y), float((x * x + y * y) % 97) * 0.01f);
    mesh.setNumFaces(2 * kSide * kSide);
    Face* f = mesh.faces;
    for (int y = 0; y < kSide; ++y) {
        const DWORD mask = DWORD(1) << ((y / 10) % stripes);
        for (int x = 0; x < kSide; ++x) {
            const DWORD a = DWORD(y * row + x), b = a + 1, c = a + row + 1, d = a + row;
            f->setVerts(a, b, c), f->setSmGroup(mask), ++f;
            f->setVerts(a, c, d), f->setSmGroup(mask), ++f;
        }
    }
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
