// SBM reading and writing against plain stdio on the same number of bytes,
// on a generated 2-million-triangle mesh with every channel filled, and the
// peak heap of an import against the size of what it reads.
//
// Each benchmark times its baseline and the SDK operation in the same
// iteration and reports the median of the iterations' ratios as a counter
// (the median, so that a disturbance of one iteration by other work on the
// machine does not decide the figure):
//   BM_Export  ratio = Export time / (fopen + one fwrite of the file's bytes + fclose);
//              /0 writes both to names that do not exist yet, /1 over files
//              of the same size left by the previous iteration (the file
//              system then also frees the old file: truncation for fopen,
//              replacement by rename for Export)
//   BM_Import  ratio = Import time (into a new geometry, released after) /
//                      (malloc of the file's size + fopen + one fread + fclose + free);
//              slowest_vs_read = the slowest import / the median read, since
//              every read must be fast, not only the typical one
//              (QUORVEL_BENCH_VERBOSE=1 prints both times of each iteration)
//   BM_ImportPeakHeap  ratio = most heap bytes live during Import / bytes of the channels read
// The file stays in the page cache between iterations (warm cache); before
// each timed write the earlier writes are synced to disk, and the export and
// its baseline take turns at going first.
// Heap is counted by support/HeapCount, which replaces the global operator new
// and delete in this program: every allocation of the SDK, the streams' 4 MiB
// buffer included, goes through them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "generate/Shapes.h"
#include "support/HeapCount.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/sbm.h"
#include "sdk/MeshChannels.h"
#include "support/Median.h"

namespace {

using namespace QuorvelC_SDK_106;
using namespace MeshImporterExporter_sbm;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::string Scratch(const char* name) {
    const char* base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/quorvel-bench-" + name;
}

// The generated mesh and its file, made once.
struct Fixture {
    HostGeometry geometry{nullptr, L"bench"};
    std::string file = Scratch("mesh.sbm");
    std::size_t fileBytes = 0;
    Translations table{""};

    Fixture() {
        sbm_generate::ShapeOptions options;
        options.size = 1000; // 2 000 000 triangles
        options.tangentBasis = true;
        options.vertexColors = true;
        sbm_generate::GenerateShape("plane", options, *geometry.AddPolyMesh());
        if (!Export(file).empty()) std::abort();
        fileBytes = std::filesystem::file_size(file);
    }
    ~Fixture() { std::filesystem::remove(file); }

    std::string Export(const std::string& path) {
        MeshExporter_SBM exporter(nullptr, &table);
        HostString name, error;
        name.SetUTF8(path.c_str());
        exporter.Export(&name, &geometry, &error, nullptr);
        return error.GetUTF8();
    }
    std::string Import(IGeometry& into) {
        MeshImporter_SBM importer(nullptr, &table);
        HostString name, error;
        name.SetUTF8(file.c_str());
        importer.Import(&name, false, false, false, false, &into, &error, nullptr);
        return error.GetUTF8();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Bytes of every channel and face list that an import fills.
double ChannelBytes(const IGeometry& g) {
    double bytes = 0;
    for (uint32 i = 0; i < g.GetNumPolyMeshes(); ++i) {
        const IPolyMesh& m = *g.GetPolyMesh(i);
        for (const MeshChannels::Channel& c : MeshChannels::kChannels)
            bytes += double(c.elementSize) * c.count(m);
    }
    return bytes;
}

void BM_Export(benchmark::State& state) {
    Fixture& f = Shared();
    const std::vector<char> bytes(f.fileBytes, 'x');
    const std::string plain = Scratch("plain.bin"), written = Scratch("written.sbm");
    const bool replace = state.range(0) != 0;
    std::vector<double> ratios;
    bool exportFirst = false;
    for (auto _ : state) {
        if (!replace) {
            std::filesystem::remove(plain);
            std::filesystem::remove(written);
        }
        // Earlier writes go to disk first, so that their writeback does not
        // land in either timed part. The two take turns at going first: the
        // first takes the pages the removals have just freed, which can be
        // quicker to hand out than the rest.
        auto plainWrite = [&] {
            ::sync();
            const auto start = Clock::now();
            std::FILE* out = std::fopen(plain.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
            return Seconds(start);
        };
        auto exportWrite = [&] {
            ::sync();
            const auto start = Clock::now();
            if (!f.Export(written).empty()) state.SkipWithError("export failed");
            return Seconds(start);
        };
        double baseline, t;
        if (exportFirst) {
            t = exportWrite();
            baseline = plainWrite();
        } else {
            baseline = plainWrite();
            t = exportWrite();
        }
        exportFirst = !exportFirst;
        ratios.push_back(t / baseline);
        state.SetIterationTime(t);
        if (std::getenv("QUORVEL_BENCH_VERBOSE") != nullptr)
            std::fprintf(stderr, "fwrite %.1f ms, export %.1f ms\n", baseline * 1e3, t * 1e3);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["MB"] = double(f.fileBytes) / 1e6;
    std::filesystem::remove(plain);
    std::filesystem::remove(written);
}

void BM_Import(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<double> ratios, reads, imports;
    for (auto _ : state) {
        auto start = Clock::now();
        char* memory = static_cast<char*>(std::malloc(f.fileBytes));
        std::FILE* in = std::fopen(f.file.c_str(), "rb");
        if (std::fread(memory, 1, f.fileBytes, in) != f.fileBytes) state.SkipWithError("short read");
        std::fclose(in);
        benchmark::DoNotOptimize(memory);
        std::free(memory);
        const double baseline = Seconds(start);

        start = Clock::now();
        {
            HostGeometry g(nullptr, L"read");
            if (!f.Import(g).empty()) state.SkipWithError("import failed");
        }
        const double t = Seconds(start);
        ratios.push_back(t / baseline);
        reads.push_back(baseline);
        imports.push_back(t);
        state.SetIterationTime(t);
        if (std::getenv("QUORVEL_BENCH_VERBOSE") != nullptr)
            std::fprintf(stderr, "fread %.1f ms, import %.1f ms\n", baseline * 1e3, t * 1e3);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["slowest_vs_read"] = *std::max_element(imports.begin(), imports.end()) / Median(reads);
}

void BM_ImportPeakHeap(benchmark::State& state) {
    Fixture& f = Shared();
    double ratio = 0;
    for (auto _ : state) {
        HostGeometry g(nullptr, L"read");
        const std::size_t before = HeapCount::Live();
        HeapCount::ResetPeak();
        if (!f.Import(g).empty()) state.SkipWithError("import failed");
        ratio = double(HeapCount::Peak() - before) / ChannelBytes(g);
    }
    state.counters["ratio"] = ratio;
}

BENCHMARK(BM_Export)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_ImportPeakHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
