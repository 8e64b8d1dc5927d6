// The import plug-in's mesh builder against the SBM reader, on a generated
// plane of 2 million triangles with normals, normal faces, UVs, UV faces and
// vertex colours, written to an SBM file once.
//
// Each iteration reads the file into a new geometry (the baseline), then
// builds the host object from its mesh with one thread and with the
// benchmark's thread count, the scene emptied between the builds (untimed).
// Counters are medians of the per-iteration figures:
//   vs_read  = build time at one thread / read time
//   speedup  = build time at one thread / build time at the argument's threads
//   read_ms, build1_ms, buildN_ms
// Run with the file warm in the page cache (the first, untimed read warms it).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <omp.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "importer/builder/MeshBuilder.h"
#include "generate/Shapes.h"
#include "max/CoreInterface.h"
#include "max/ImpInterface.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "support/Median.h"

using namespace QuorvelC_SDK_106;
using Clock = std::chrono::steady_clock;

namespace {

const std::string& SampleFile() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("qv-bench-import-" + std::to_string(::getpid()) + ".sbm"))
                .string();
        HostGeometry geometry(nullptr, L"bench");
        sbm_generate::ShapeOptions options;
        options.size = 1000;  // 2 000 000 triangles
        options.vertexColors = true;
        if (!sbm_generate::GenerateShape("plane", options, *geometry.AddPolyMesh()) ||
            !WriteSbmFile(file, geometry).empty())
            std::abort();
        std::atexit([] { std::filesystem::remove(path); });
        return file;
    }();
    return path;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Builds the geometry's one mesh with `threads` threads; the scene is emptied after, untimed.
double Build(const IPolyMesh& mesh, int threads) {
    omp_set_num_threads(threads);
    maxhost::Scene& scene = maxhost::Core().GetSceneObject();
    double seconds = 0;
    {
        ImpInterface ii(scene);
        std::string notBuilt;
        const auto start = Clock::now();
        if (!MaxSbmImport::BuildSceneObject(mesh, ii, nullptr, 0, nullptr, notBuilt)) std::abort();
        seconds = Seconds(start);
    }
    scene.Clear();
    return seconds;
}

void BM_ImportBuilder(benchmark::State& state) {
    const int threads = int(state.range(0));
    const std::string& file = SampleFile();
    {
        HostGeometry warm(nullptr, L"warm");
        if (!ReadSbmFile(file, warm).empty()) std::abort();
    }
    std::vector<double> read, build1, buildN;
    for (auto _ : state) {
        HostGeometry geometry(nullptr, L"read");
        const auto start = Clock::now();
        if (!ReadSbmFile(file, geometry).empty()) std::abort();
        read.push_back(Seconds(start));
        const IPolyMesh& mesh = *geometry.GetPolyMesh(0);
        build1.push_back(Build(mesh, 1));
        buildN.push_back(threads == 1 ? build1.back() : Build(mesh, threads));
    }
    std::vector<double> vsRead, speedup;
    for (std::size_t k = 0; k < read.size(); ++k) {
        vsRead.push_back(build1[k] / read[k]);
        speedup.push_back(build1[k] / buildN[k]);
    }
    state.counters["vs_read"] = Median(vsRead);
    state.counters["speedup"] = Median(speedup);
    state.counters["read_ms"] = Median(read) * 1e3;
    state.counters["build1_ms"] = Median(build1) * 1e3;
    state.counters["buildN_ms"] = Median(buildN) * 1e3;
}

void Threads(benchmark::internal::Benchmark* b) {
    const int all = omp_get_num_procs();
    b->Arg(1)->Arg(2);
    if (all > 2) b->Arg(all);
}

BENCHMARK(BM_ImportBuilder)->Apply(Threads)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

BENCHMARK_MAIN();
