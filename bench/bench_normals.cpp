// Vertex normals and triangulation on a grid of about two million triangles,
// each against the floor of one plain pass over the same face and position
// arrays. Compare the times of the same run: the ratio is what matters.
#include <cstring>

#include <benchmark/benchmark.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"

using namespace QuorvelC_SDK_106;

namespace {

constexpr uint32 kSide = 1000; // 1000 x 1000 quads = 2,000,000 triangles

// A gently curved grid of kSide x kSide cells, as quads or as two triangles each.
void MakeGrid(IPolyMesh& mesh, bool quads) {
    const uint32 row = kSide + 1;
    mesh.ResizePositions(row * row);
    for (uint32 y = 0; y < row; ++y)
        for (uint32 x = 0; x < row; ++x)
            mesh.SetPosition(y * row + x, Vector(float(x), float(y), float((x * x + y * y) % 97) * 0.01f));
    mesh.ResizePositionFaces(quads ? kSide * kSide : 2 * kSide * kSide);
    IPolyMesh::Face* f = mesh.GetPositionFaces();
    for (uint32 y = 0; y < kSide; ++y) {
        for (uint32 x = 0; x < kSide; ++x) {
            const uint32 a = y * row + x, b = a + 1, c = a + row + 1, d = a + row;
            IPolyMesh::Face face;
            if (quads) {
                face.SetIndex(0, a), face.SetIndex(1, b), face.SetIndex(2, c), face.SetIndex(3, d);
                face.SetQuad(true);
                *f++ = face;
            } else {
                face.SetIndex(0, a), face.SetIndex(1, b), face.SetIndex(2, c);
                *f++ = face;
                face.SetIndex(0, a), face.SetIndex(1, c), face.SetIndex(2, d);
                *f++ = face;
            }
        }
    }
}

// The floor: every face word and every position read once, in order.
void Floor(benchmark::State& state, bool quads) {
    HostGeometry g(nullptr, L"b");
    IPolyMesh& mesh = *g.AddPolyMesh();
    MakeGrid(mesh, quads);
    const uint32 numFaces = mesh.GetNumPositionFaces(), numPositions = mesh.GetNumPositions();
    for (auto _ : state) {
        const IPolyMesh::Face* f = mesh.GetPositionFaces();
        uint32 words = 0;
        for (uint32 i = 0; i < numFaces; ++i)
            words += f[i].corners[0] ^ f[i].corners[1] ^ f[i].corners[2] ^ f[i].corners[3];
        const Vector* p = mesh.GetPositions();
        float sum = 0;
        for (uint32 i = 0; i < numPositions; ++i)
            sum += p[i].x + p[i].y + p[i].z;
        benchmark::DoNotOptimize(words);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * numFaces);
}

void BM_FloorTriangles(benchmark::State& state) { Floor(state, false); }
void BM_FloorQuads(benchmark::State& state) { Floor(state, true); }

template <bool Smooth> void BM_Normals(benchmark::State& state) {
    HostGeometry g(nullptr, L"b");
    IPolyMesh& mesh = *g.AddPolyMesh();
    MakeGrid(mesh, false);
    HostString error;
    for (auto _ : state) {
        if (Smooth)
            mesh.AverageNormals(error, nullptr);
        else
            mesh.HardenNormals(error, nullptr);
    }
    if (!error.IsEmpty()) state.SkipWithError(error.GetUTF8());
    state.SetItemsProcessed(state.iterations() * mesh.GetNumPositionFaces());
}

// Each run takes a fresh quad mesh and a new target, as the geometry does.
void BM_TriangulateQuads(benchmark::State& state) {
    HostGeometry g(nullptr, L"b");
    IPolyMesh& master = *g.AddPolyMesh();
    MakeGrid(master, true);
    IPolyMesh& source = *g.AddPolyMesh();
    Triangulator_Default triangulator(nullptr);
    HostString error;
    for (auto _ : state) {
        state.PauseTiming();
        source.ResizePositions(master.GetNumPositions());
        std::memcpy(source.GetPositions(), master.GetPositions(), sizeof(Vector) * master.GetNumPositions());
        source.ResizePositionFaces(master.GetNumPositionFaces());
        std::memcpy(source.GetPositionFaces(), master.GetPositionFaces(),
                    sizeof(IPolyMesh::Face) * master.GetNumPositionFaces());
        HostGeometry targets(nullptr, L"t");
        IPolyMesh& target = *targets.AddPolyMesh();
        state.ResumeTiming();
        triangulator.Triangulate(&source, &target, &error, nullptr);
        state.PauseTiming();
        targets.ReleaseMeshes();
        state.ResumeTiming();
    }
    if (!error.IsEmpty()) state.SkipWithError(error.GetUTF8());
    state.SetItemsProcessed(state.iterations() * master.GetNumPositionFaces());
}

BENCHMARK(BM_FloorTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normals<true>)->Name("BM_AverageNormals")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Normals<false>)->Name("BM_HardenNormals")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulateQuads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
