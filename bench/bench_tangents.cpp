// The MikkTSpace tangent basis on a UV sphere of about 2 million triangles,
// against the npm package mikktspace on the same mesh in the same run, and
// the forms a user pays for: one call in a fresh process, and a small mesh.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_tangents
//   build-bench/bench/bench_tangents
//
// BM_PackageGenerateTangents times only the package's generateTangents call
// (measured inside node with process.hrtime); it is skipped when node or the
// package (tests/mikk/oracle, `npm ci`) is missing.
// BM_CalculateTangentBasis: repeated calls on one mesh in one process (its
// memory already mapped); reports time_vs_package (the median of its times
// over the median of the package's) and, from a count of every allocation,
// peak_extra_bytes_per_corner: the most memory the call held beyond what the
// mesh held before it, per face corner.
// BM_OneCallFreshProcess/<threads>: what `sbm process --tangents` pays. Each
// sample is a child process (this program again, `--one-call`) that builds
// the sphere and times the first call on it; /1 on one thread, /0 on the
// setting. fresh_vs_repeated (/0 only) is the median of those times over
// BM_CalculateTangentBasis's median. When bench_tangents_baseline was built
// beside this program (the calculator of another version of the SDK, see
// bench/CMakeLists.txt), each sample also runs it, the two taking turns at
// going first: vs_baseline = our median / its median (baseline_ms).
// BM_SmallMesh/<threads>: a sphere of 4 000 triangles, median of many calls;
// the run with several threads reports vs_one_thread.
// The thread count is OMP_NUM_THREADS (else every hardware thread) except in
// BM_SmallMesh and BM_OneCallFreshProcess/1, which set it for their calls.
// QUORVEL_BENCH_VERBOSE=1 prints every fresh-process sample.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "sdk/LittleEndian.h"
#include "support/HeapCount.h"
#include "support/Median.h"
#include "support/TangentOneCall.h"
#include "support/UvSphere.h"

using namespace QuorvelC_SDK_106;

namespace {

constexpr uint32 kStacks = benchsupport::kSphereStacks, kSlices = benchsupport::kSphereSlices;
constexpr uint32 kSmallStacks = 40, kSmallSlices = 50; // 4 000 triangles

struct Sphere {
    HostGeometry geometry{nullptr, L"bench"};
    IPolyMesh* mesh = geometry.AddPolyMesh();
    Sphere(uint32 stacks = kStacks, uint32 slices = kSlices) { benchsupport::MakeUvSphere(*mesh, stacks, slices); }
};

Sphere& TheSphere() {
    static Sphere s;
    return s;
}

double g_packageSeconds = 0.0;
double g_repeatedSeconds = 0.0;

std::string OracleFolder() { return std::string(QUORVEL_SOURCE_DIR) + "/tests/mikk/oracle"; }

void PutU32(std::FILE* f, uint32 v) {
    unsigned char b[4];
    LittleEndian::Store32(b, v);
    std::fwrite(b, 1, 4, f);
}

// Writes the sphere unindexed in the oracle's batch format.
void WriteSoup(const std::string& path) {
    IPolyMesh& m = *TheSphere().mesh;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    const uint32 faces = m.GetNumPositionFaces();
    PutU32(f, 1);
    PutU32(f, faces * 3);
    auto floats = [&](auto get, int n) {
        std::vector<float> buf;
        buf.reserve(std::size_t(faces) * 3 * std::size_t(n));
        for (uint32 j = 0; j < faces; ++j)
            for (uint32 k = 0; k < 3; ++k)
                get(m.GetPositionFace(j)->GetIndex(k), buf);
        for (float v : buf) {
            uint32 bits;
            std::memcpy(&bits, &v, 4);
            PutU32(f, bits);
        }
    };
    floats(
        [&](uint32 i, std::vector<float>& b) {
            const Vector& p = *m.GetPosition(i);
            b.insert(b.end(), {p.x, p.y, p.z});
        },
        3);
    floats(
        [&](uint32 i, std::vector<float>& b) {
            const Vector& p = *m.GetNormal(i);
            b.insert(b.end(), {p.x, p.y, p.z});
        },
        3);
    floats(
        [&](uint32 i, std::vector<float>& b) {
            const Vector2& p = *m.GetUV(i);
            b.insert(b.end(), {p.x, p.y});
        },
        2);
    std::fclose(f);
}

void BM_PackageGenerateTangents(benchmark::State& state) {
    if (std::system(
            ("test -f '" + OracleFolder() + "/node_modules/mikktspace/package.json' && node --version >/dev/null 2>&1")
                .c_str()) != 0) {
        state.SkipWithError("node or the mikktspace package is missing (npm ci in tests/mikk/oracle)");
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = (tmp && *tmp) ? tmp : "/tmp";
    const std::string in = dir + "/bench_tangents_" + std::to_string(getpid()) + ".in", out = in + ".out";
    WriteSoup(in);
    std::vector<double> times;
    for (auto _ : state) {
        const std::string cmd = "node '" + OracleFolder() + "/run_oracle.mjs' '" + in + "' '" + out + "'";
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("node failed");
            break;
        }
        std::ifstream f(out, std::ios::binary);
        char head[12] = {};
        f.read(head, 12);
        double ns = 0;
        std::memcpy(&ns, head + 4, 8);
        state.SetIterationTime(ns * 1e-9);
        times.push_back(ns * 1e-9);
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    g_packageSeconds = Median(times);
    state.counters["triangles"] = double(kStacks) * kSlices * 2;
}
BENCHMARK(BM_PackageGenerateTangents)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CalculateTangentBasis(benchmark::State& state) {
    IPolyMesh& mesh = *TheSphere().mesh;
    CMIKK_TangentBasisCalculator calc(nullptr);
    HostString error;
    // Memory: first call on a mesh without a basis.
    mesh.ClearTangents();
    mesh.ClearBinormals();
    mesh.ClearTangentFaces();
    mesh.ClearBinormalFaces();
    const std::size_t before = HeapCount::Live();
    HeapCount::ResetPeak();
    calc.CalculateTangentBasis(&mesh, false, &error, nullptr);
    const double extra = double(HeapCount::Peak() - before);
    const double corners = double(mesh.GetNumPositionFaces()) * 3.0;
    if (!error.IsEmpty()) {
        state.SkipWithError(error.GetUTF8());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        calc.CalculateTangentBasis(&mesh, false, &error, nullptr);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    const double ours = Median(times);
    g_repeatedSeconds = ours;
    if (g_packageSeconds > 0) state.counters["time_vs_package"] = ours / g_packageSeconds;
    state.counters["peak_extra_bytes_per_corner"] = extra / corners;
    state.counters["triangles"] = double(mesh.GetNumPositionFaces());
}
BENCHMARK(BM_CalculateTangentBasis)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Sets OMP_NUM_THREADS for the scope's life.
class ThreadCount {
public:
    explicit ThreadCount(int n) {
        if (const char* old = std::getenv("OMP_NUM_THREADS")) {
            had_ = true;
            old_ = old;
        }
        setenv("OMP_NUM_THREADS", std::to_string(n).c_str(), 1);
    }
    ~ThreadCount() {
        if (had_)
            setenv("OMP_NUM_THREADS", old_.c_str(), 1);
        else
            unsetenv("OMP_NUM_THREADS");
    }

private:
    bool had_ = false;
    std::string old_;
};

// This program, and the baseline child beside it when it was built.
std::string ProgramFolder(std::string& self) {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    self.assign(path, static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/') + 1);
}

// Runs a child that prints its seconds; negative when it failed.
double ChildSeconds(const std::string& command) {
    std::FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) return -1;
    double s = -1;
    const bool read = std::fscanf(child, "%lf", &s) == 1;
    return pclose(child) == 0 && read ? s : -1;
}

void BM_OneCallFreshProcess(benchmark::State& state) {
    std::string self;
    const std::string folder = ProgramFolder(self);
    if (folder.empty()) {
        state.SkipWithError("cannot find this program");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    std::unique_ptr<ThreadCount> setting;
    if (threads > 0) setting = std::make_unique<ThreadCount>(threads);
    const std::string ours = "'" + self + "' --one-call";
    const std::string baseline = folder + "bench_tangents_baseline";
    const bool withBaseline = access(baseline.c_str(), X_OK) == 0;
    std::vector<double> times, baselineTimes;
    bool baselineFirst = false;
    for (auto _ : state) {
        // The two take turns at going first.
        double b = 0;
        if (withBaseline && baselineFirst) b = ChildSeconds("'" + baseline + "'");
        const double s = ChildSeconds(ours);
        if (withBaseline && !baselineFirst) b = ChildSeconds("'" + baseline + "'");
        baselineFirst = !baselineFirst;
        if (s < 0 || b < 0) {
            state.SkipWithError("a child process failed");
            break;
        }
        state.SetIterationTime(s);
        times.push_back(s);
        if (withBaseline) baselineTimes.push_back(b);
        if (std::getenv("QUORVEL_BENCH_VERBOSE") != nullptr)
            std::fprintf(stderr, "one call %.1f ms, baseline %.1f ms\n", s * 1e3, b * 1e3);
    }
    if (times.empty()) return;
    if (threads == 0 && g_repeatedSeconds > 0) state.counters["fresh_vs_repeated"] = Median(times) / g_repeatedSeconds;
    state.counters["slowest_ms"] = *std::max_element(times.begin(), times.end()) * 1e3;
    if (!baselineTimes.empty()) {
        state.counters["baseline_ms"] = Median(baselineTimes) * 1e3;
        state.counters["vs_baseline"] = Median(times) / Median(baselineTimes);
    }
}
// 1 thread, then the setting (OMP_NUM_THREADS, else every hardware thread).
BENCHMARK(BM_OneCallFreshProcess)->Arg(1)->Arg(0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double g_smallOneThread = 0.0;

void BM_SmallMesh(benchmark::State& state) {
    static Sphere small(kSmallStacks, kSmallSlices);
    const int threads = static_cast<int>(state.range(0));
    ThreadCount setting(threads);
    CMIKK_TangentBasisCalculator calc(nullptr);
    HostString error;
    calc.CalculateTangentBasis(small.mesh, false, &error, nullptr);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        calc.CalculateTangentBasis(small.mesh, false, &error, nullptr);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    if (!error.IsEmpty()) state.SkipWithError(error.GetUTF8());
    const double median = Median(times);
    if (threads == 1)
        g_smallOneThread = median;
    else if (g_smallOneThread > 0)
        state.counters["vs_one_thread"] = median / g_smallOneThread;
    state.counters["triangles"] = double(small.mesh->GetNumPositionFaces());
}
BENCHMARK(BM_SmallMesh)
    ->Arg(1)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--one-call") == 0) return benchsupport::TangentOneCall(kStacks, kSlices);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
