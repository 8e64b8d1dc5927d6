// The export run on a smooth host node of 2 million triangles with normals,
// UVs, vertex colours and a projection cage, single thread:
//   BM_ExportMesh   ratio = ExportMesh time / time of the SBM writer writing
//                   the resulting geometry, both timed in the same iteration
//                   (median of the iterations' ratios); extra_memory = most
//                   heap bytes live during ExportMesh beyond what is left
//                   after it, over the bytes of the resulting poly mesh
//   BM_RenderNormals  the host's own render normals (Mesh::checkNormals after
//                   a geometry change), which ExportMesh asks for and which
//                   a host has usually built already for its viewports
//   BM_FinishMeshes the finishing step on that mesh with the tangent basis
//                   asked for (smoothing off), and the write of the result
// Before timing, the extracted normals are checked index for index and bit
// for bit against the plain one-text-key-per-corner weld.
// Heap is counted by support/HeapCount (the global operator new and delete
// replaced).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "exporter/ExportRun.h"
#include "support/HeapCount.h"
#include "max/IDerivedObject.h"
#include "max/IProjectionMod.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "support/Median.h"
#include "tests/exporter/ReferenceWeld.h"

namespace {

using namespace QuorvelC_SDK_106;
using namespace Quorvel_3dsmax_sbm_exporter;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string TargetFile() {
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/quorvel-bench-export.sbm";
}

double PolyMeshBytes(const IPolyMesh& m) {
    return 12.0 * (double(m.GetNumPositions()) + m.GetNumNormals()) + 8.0 * m.GetNumUVs() + 4.0 * m.GetNumVertexColors() +
           16.0 * (double(m.GetNumPositionFaces()) + m.GetNumNormalFaces() + m.GetNumUVFaces()) +
           double(sizeof(IPolyMesh::CageFace)) * m.GetNumCageFaces();
}

// A torus of rings x segments quads, split into triangles, one smoothing
// group; UVs and colours one per vertex; a cage pushed out along the normals.
struct Torus {
    static constexpr int rings = 1000, segments = 1000;
    maxhost::Scene scene;
    INode* node = nullptr;
    Mesh* mesh = nullptr;

    Torus() {
        TriObject* object = CreateNewTriObject();
        Mesh& m = object->GetMesh();
        const int verts = rings * segments;
        m.setNumVerts(verts);
        m.setNumFaces(2 * verts);
        for (int mapChannel : {0, 1}) {
            m.setMapSupport(mapChannel, TRUE);
            m.setNumMapVerts(mapChannel, verts);
            m.setNumMapFaces(mapChannel, 2 * verts);
        }
        Mesh cage;
        cage.setNumVerts(verts);
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const double u = 2.0 * M_PI * i / rings, w = 2.0 * M_PI * j / segments;
                const Point3 normal(float(std::cos(u) * std::cos(w)), float(std::sin(u) * std::cos(w)), float(std::sin(w)));
                const Point3 centre(float(2.0 * std::cos(u)), float(2.0 * std::sin(u)), 0.0f);
                const int v = i * segments + j;
                m.verts[v] = centre + normal * 0.7f;
                cage.verts[v] = centre + normal * 0.75f;
                m.mapVerts(1)[v] = Point3(float(i) / rings, float(j) / segments, 0.0f);
                m.mapVerts(0)[v] = Point3(float(i % 7) / 7.0f, float(j % 5) / 5.0f, 0.5f);
            }
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const DWORD a = DWORD(i * segments + j), b = DWORD(i * segments + (j + 1) % segments);
                const DWORD c = DWORD(((i + 1) % rings) * segments + j), d = DWORD(((i + 1) % rings) * segments + (j + 1) % segments);
                const int f = 2 * (i * segments + j);
                m.faces[f].setVerts(a, c, b);
                m.faces[f + 1].setVerts(b, c, d);
                m.faces[f].setSmGroup(1);
                m.faces[f + 1].setSmGroup(1);
                for (int mapChannel : {0, 1}) {
                    m.mapFaces(mapChannel)[f].setTVerts(a, c, b);
                    m.mapFaces(mapChannel)[f + 1].setTVerts(b, c, d);
                }
            }
        cage.setNumFaces(m.numFaces);
        for (int f = 0; f < m.numFaces; ++f) cage.faces[f] = m.faces[f];
        IDerivedObject* derived = CreateDerivedObject(object);
        auto* modifier = new ProjectionModifier();
        derived->AddModifier(modifier);
        node = scene.CreateNode(L"torus", derived);
        modifier->SetCage(node, ObjectWrapper::FromMesh(cage));
        mesh = &m;
        mesh->checkNormals(TRUE);
    }
};

ExportOptions Everything() {
    ExportOptions o;
    o.exportNormals = o.exportUVs = o.exportVCols = o.exportCage = true;
    return o;
}

ExportRun MakeRun(ExportOptions options) {
    ExportRun::Settings settings;
    settings.options = options;
    return ExportRun(settings, nullptr, [](const std::wstring& line) { std::fprintf(stderr, "%ls\n", line.c_str()); });
}

Torus& Shared() {
    static Torus torus;
    static const bool checked = [] {
        HostGeometry geometry(nullptr, L"check");
        MakeRun(Everything()).ExportMesh(torus.node, torus.node->EvalWorldState(0, TRUE), &geometry);
        if (!SameNormals(*geometry.GetPolyMesh(0), ReferenceMeshNormals(*torus.mesh, Matrix3()))) {
            std::fprintf(stderr, "the weld differs from the text weld\n");
            std::abort();
        }
        std::fprintf(stderr, "normals identical to the text weld (%u normals)\n", geometry.GetPolyMesh(0)->GetNumNormals());
        return true;
    }();
    (void)checked;
    return torus;
}

void BM_ExportMesh(benchmark::State& state) {
    Torus& torus = Shared();
    ExportRun run = MakeRun(Everything());
    const std::string file = TargetFile();
    std::vector<double> extractTimes, writeTimes, ratios, memory;
    for (auto _ : state) {
        HostGeometry geometry(nullptr, L"bench");
        const ObjectState os = torus.node->EvalWorldState(0, TRUE);
        const std::size_t before = HeapCount::Live();
        HeapCount::ResetPeak();
        const auto start = Clock::now();
        run.ExportMesh(torus.node, os, &geometry);
        const double extract = Since(start);
        memory.push_back(double(HeapCount::Peak() - HeapCount::Live()) / PolyMeshBytes(*geometry.GetPolyMesh(0)));
        benchmark::DoNotOptimize(before);
        sync();
        const auto writeStart = Clock::now();
        if (!WriteSbmFile(file, geometry).empty()) state.SkipWithError("write failed");
        const double write = Since(writeStart);
        extractTimes.push_back(extract);
        writeTimes.push_back(write);
        ratios.push_back(extract / write);
        state.SetIterationTime(extract);
    }
    std::filesystem::remove(file);
    state.counters["extract_s"] = Median(extractTimes);
    state.counters["write_s"] = Median(writeTimes);
    state.counters["ratio"] = Median(ratios);
    state.counters["extra_memory"] = *std::max_element(memory.begin(), memory.end());
}
BENCHMARK(BM_ExportMesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenderNormals(benchmark::State& state) {
    Torus& torus = Shared();
    for (auto _ : state) {
        torus.mesh->InvalidateGeomCache();
        torus.mesh->checkNormals(TRUE);
    }
}
BENCHMARK(BM_RenderNormals)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FinishMeshes(benchmark::State& state) {
    Torus& torus = Shared();
    ExportOptions options = Everything();
    options.exportTangentBasis = true;
    ExportRun run = MakeRun(options);
    const std::string file = TargetFile();
    std::vector<double> writeTimes;
    for (auto _ : state) {
        state.PauseTiming();
        HostGeometry geometry(nullptr, L"bench");
        run.ExportMesh(torus.node, torus.node->EvalWorldState(0, TRUE), &geometry);
        CMIKK_TangentBasisCalculator calculator(nullptr);
        state.ResumeTiming();
        run.FinishMeshes(geometry, calculator);
        state.PauseTiming();
        sync();
        const auto writeStart = Clock::now();
        if (!WriteSbmFile(file, geometry).empty()) state.SkipWithError("write failed");
        writeTimes.push_back(Since(writeStart));
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    state.counters["write_s"] = Median(writeTimes);
}
BENCHMARK(BM_FinishMeshes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
