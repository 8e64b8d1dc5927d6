// sbm convert's own work against Assimp's reading of the same file, on a
// generated UV sphere of about 2 million triangles written as OBJ and as
// binary glTF. Each iteration reads the file with Assimp (the baseline:
// ReadFile with the flags sbm convert uses), then times what the tool does
// beyond it: placing and welding every mesh instance into poly meshes, the
// triangulator's pass, and writing the SBM file. Counters, each the median
// over the iterations:
//   ratio        our work / Assimp's ReadFile (the goal: 0.5 or less)
//   read_s       Assimp's ReadFile in seconds
//   ours_s       our work in seconds, of which build_s (placing, welding,
//                filling the poly mesh), triangulate_s and write_s (SBM)
//   mikktspace_s the MikkTSpace tangent basis of the same geometry (what
//                --tangents adds), in seconds
// Files live in a temporary folder, removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "scenefiles/SceneFormats.h"
#include "convert/GeometryToScene.h"
#include "scenefiles/SceneFileReader.h"
#include "convert/SceneToGeometry.h"
#include "scenefiles/SceneWriter.h"
#include "generate/Shapes.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/Triangulator_Default.h"
#include "support/Median.h"

namespace {

using namespace QuorvelC_SDK_106;
using Clock = std::chrono::steady_clock;

// About 4 * 708 * 708 = 2 million triangles.
constexpr unsigned kSphereSize = 708;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The sample sphere written once in each input format.
class Inputs {
public:
    Inputs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-convert-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        HostGeometry geometry(nullptr, L"sphere");
        sbm_generate::ShapeOptions options;
        options.size = kSphereSize;
        if (!sbm_generate::GenerateShape("sphere", options, *geometry.AddPolyMesh())) std::abort();
        sbm_convert::ExportScenes scenes;
        std::vector<std::string> warnings;
        if (!sbm_convert::GeometryToScene(geometry, false, scenes, warnings).empty()) std::abort();
        for (const char* format : {"obj", "glb"}) {
            const std::string error = scenefiles::WriteScene(*scenes.meshes, *scenefiles::FindFormat(format),
                                                              Path(format), {}, nullptr);
            if (!error.empty()) std::abort();
        }
    }
    ~Inputs() { std::filesystem::remove_all(folder); }
    std::string Path(const std::string& extension) const { return (folder / ("sphere." + extension)).string(); }

private:
    std::filesystem::path folder;
};

const Inputs& SharedInputs() {
    static const Inputs inputs;
    return inputs;
}

void BM_ConvertToSbm(benchmark::State& state, const char* format) {
    const Inputs& inputs = SharedInputs();
    const std::string output = inputs.Path("sbm");
    std::vector<double> ratios, reads, ours, mikk, build, triangulate, write;
    for (auto _ : state) {
        auto start = Clock::now();
        scenefiles::SceneFileReader reader;
        if (!reader.Read(inputs.Path(format), nullptr).empty()) state.SkipWithError("cannot read the input");
        reads.push_back(Seconds(start));

        start = Clock::now();
        HostGeometry geometry(nullptr, L"sphere");
        std::vector<std::string> warnings;
        std::string error = sbm_convert::SceneToGeometry(reader.Scene(), {}, geometry, warnings);
        build.push_back(Seconds(start));
        auto step = Clock::now();
        Triangulator_Default triangulator(nullptr);
        HostString text;
        geometry.Triangulate(&triangulator, &text, nullptr);
        triangulate.push_back(Seconds(step));
        step = Clock::now();
        if (error.empty()) error = WriteSbmFile(output, geometry);
        write.push_back(Seconds(step));
        ours.push_back(Seconds(start));
        if (!error.empty() || !text.IsEmpty()) state.SkipWithError("conversion failed");
        ratios.push_back(ours.back() / reads.back());

        start = Clock::now();
        CMIKK_TangentBasisCalculator(nullptr).CalculateTangentBasis(geometry.GetPolyMesh(0), false, &text, nullptr);
        mikk.push_back(Seconds(start));
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["read_s"] = Median(reads);
    state.counters["ours_s"] = Median(ours);
    state.counters["mikktspace_s"] = Median(mikk);
    state.counters["build_s"] = Median(build);
    state.counters["triangulate_s"] = Median(triangulate);
    state.counters["write_s"] = Median(write);
}

BENCHMARK_CAPTURE(BM_ConvertToSbm, obj, "obj")->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ConvertToSbm, glb, "glb")->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
