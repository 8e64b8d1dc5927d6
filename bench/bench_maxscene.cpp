// Reading a scene file into the host: what our scene building costs on top
// of the scene reader's own reading.
//
//   BM_ReadScene/0 (OBJ), /1 (binary glTF)
//     ratio = time of AddToHostScene (welding, smoothing groups, host nodes
//             and meshes) / time of Assimp::Importer::ReadFile on the same
//             file, both in the same iteration; the median over iterations.
//
// The file is a wavy grid of 1000 x 1000 quads as 2 000 000 triangles with
// positions, UVs and per-vertex normals (soft everywhere but along one
// crease), written once by the benchmark into the temporary folder.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "max/Scene.h"
#include "maxscene/AssimpScene.h"
#include "support/Median.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGrid = 1000;  // quads per side: 2 * 1000 * 1000 triangles

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

float Height(int i, int j) { return 0.05f * std::sin(0.05f * float(i)) * std::cos(0.07f * float(j)) + (i > kGrid / 2 ? 0.2f : 0.0f); }

// The grid as OBJ text: the crease at i = kGrid / 2 has its own normals on
// either side.
std::string WriteObj() {
    const std::string path = (std::filesystem::temp_directory_path() / "bench_maxscene_grid.obj").string();
    if (std::filesystem::exists(path)) return path;
    const std::string scratch = path + ".part";
    FILE* f = std::fopen(scratch.c_str(), "w");
    if (f == nullptr) return "";
    const int n = kGrid + 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) std::fprintf(f, "v %d %.6f %d\nvt %.6f %.6f\n", i, Height(i, j), j, i / double(kGrid), j / double(kGrid));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double nx = -0.05 * 0.05 * std::cos(0.05 * i) * std::cos(0.07 * j), nz = 0.05 * 0.07 * std::sin(0.05 * i) * std::sin(0.07 * j);
            std::fprintf(f, "vn %.6f 1 %.6f\n", nx, nz);
        }
    // One extra normal row for the crease's far side.
    for (int j = 0; j < n; ++j) std::fprintf(f, "vn 0.3 1 0\n");
    auto corner = [&](int i, int j, bool farSide) {
        const int v = i * n + j + 1;
        const int vn = (i == kGrid / 2 + 1 && farSide) ? n * n + j + 1 : v;
        std::fprintf(f, " %d/%d/%d", v, v, vn);
    };
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const bool far = i == kGrid / 2;
            std::fputs("f", f), corner(i, j, far), corner(i + 1, j, far), corner(i + 1, j + 1, far), std::fputs("\n", f);
            std::fputs("f", f), corner(i, j, far), corner(i + 1, j + 1, far), corner(i, j + 1, far), std::fputs("\n", f);
        }
    std::fclose(f);
    std::filesystem::rename(scratch, path);
    return path;
}

// The same grid as binary glTF, written by the scene library's writer.
std::string WriteGlb(const std::string& obj) {
    const std::string path = (std::filesystem::temp_directory_path() / "bench_maxscene_grid.glb").string();
    if (std::filesystem::exists(path)) return path;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(obj, maxscene::SceneReadFlags());
    Assimp::Exporter exporter;
    if (scene == nullptr || exporter.Export(scene, "glb2", path) != AI_SUCCESS) return "";
    return path;
}

void BM_ReadScene(benchmark::State& state) {
    const std::string obj = WriteObj();
    const std::string path = state.range(0) == 0 ? obj : WriteGlb(obj);
    if (path.empty()) {
        state.SkipWithError("cannot write the benchmark file");
        return;
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        Assimp::Importer importer;
        auto start = Clock::now();
        const aiScene* file = importer.ReadFile(path, maxscene::SceneReadFlags());
        const double reading = Seconds(start);
        if (file == nullptr) {
            state.SkipWithError(importer.GetErrorString());
            return;
        }
        maxhost::Scene scene;
        start = Clock::now();
        maxscene::AddToHostScene(*file, scene);
        const double building = Seconds(start);
        benchmark::DoNotOptimize(scene.Nodes().size());
        ratios.push_back(building / reading);
        state.SetIterationTime(building);
        state.counters["readSeconds"] = reading;
    }
    state.counters["ratio"] = Median(ratios);
}

BENCHMARK(BM_ReadScene)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
