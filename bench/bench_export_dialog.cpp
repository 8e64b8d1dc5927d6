// The export of a two-million-triangle scene through the export dialog
// (offscreen, started and closed without the user: the run's progress
// reports and log lines go to the dialog's thread and wait for it) against
// the same export run driven directly, with a callback that only answers.
// Each iteration times both, to new files in the temporary folder; the
// counter `ratio` is the median of dialog time / direct time (target: at
// most 1.1).
#include <QApplication>
#include <QCheckBox>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BoundExportWork.h"
#include "exporter/ExportRun.h"
#include "exporter/dialog/MainDlg.h"
#include "max/CoreInterface.h"
#include "max/ExpInterface.h"
#include "max/TriObject.h"

namespace {

using namespace Quorvel_3dsmax_sbm_exporter;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 1000;  // 1000 x 1000 cells = 2,000,000 triangles

// A gently curved grid with UVs in map channel 1, as one node.
void MakeScene(maxhost::Scene& scene) {
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    const int row = kSide + 1;
    mesh.setNumVerts(row * row);
    mesh.setMapSupport(1, TRUE);
    mesh.setNumMapVerts(1, row * row);
    for (int i = 0; i < row * row; ++i) {
        const int x = i % row, y = i / row;
        mesh.verts[i] = Point3(float(x), float(y), float((x * x + y * y) % 97) * 0.01f);
        mesh.mapVerts(1)[i] = Point3(float(x) / kSide, float(y) / kSide, 0.0f);
    }
    mesh.setNumFaces(2 * kSide * kSide);
    mesh.setNumMapFaces(1, 2 * kSide * kSide);
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        const DWORD a = DWORD((cell / kSide) * row + cell % kSide), b = a + 1, c = a + row + 1, d = a + row;
        mesh.faces[2 * cell].setVerts(a, b, c);
        mesh.faces[2 * cell + 1].setVerts(a, c, d);
        mesh.faces[2 * cell].setSmGroup(1);
        mesh.faces[2 * cell + 1].setSmGroup(1);
        mesh.mapFaces(1)[2 * cell].setTVerts(a, b, c);
        mesh.mapFaces(1)[2 * cell + 1].setTVerts(a, c, d);
    }
    scene.CreateNode(L"Grid", object);
}

struct Answering : QuorvelC_SDK_106::IProgressCallback {
    bool Notify(const wchar_t*, QuorvelC_SDK_106::uint8) override {
        ++reports;
        return true;
    }
    long reports = 0;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_ExportThroughDialog(benchmark::State& state) {
    maxhost::Scene& scene = maxhost::Core().GetSceneObject();
    if (scene.Nodes().empty()) MakeScene(scene);
    ExpInterface ei(&scene);
    const auto folder = std::filesystem::temp_directory_path();
    const std::wstring direct = (folder / "bench_export_direct.sbm").wstring();
    const std::wstring viaDialog = (folder / "bench_export_dialog.sbm").wstring();
    std::vector<double> ratios;
    long reports = 0;
    for (auto _ : state) {
        std::filesystem::remove(direct);
        std::filesystem::remove(viaDialog);
        Answering answering;
        ExportRun::Settings settings;
        settings.fileName = direct;
        settings.expInterface = &ei;
        settings.coreInterface = &maxhost::Core();
        settings.options.exportUVs = settings.options.exportNormals = true;
        settings.options.smoothNormals = settings.options.exportTangentBasis = true;
        auto start = Clock::now();
        ExportRun run(settings, &answering, [](const std::wstring&) {});
        const ExportRun::Outcome outcome = run.ExportProc();
        const double baseline = Seconds(start);
        reports = answering.reports;

        MainDlg dlg(viaDialog.c_str(), &ei, &maxhost::Core(), false, false, nullptr, BoundExportWork());
        for (QCheckBox* box : {dlg.ExportUVsChk, dlg.ExportNormalsChk, dlg.SmoothNormalsChk, dlg.ExportTangentBasisChk})
            box->setChecked(true);
        start = Clock::now();
        dlg.exec();
        const double t = Seconds(start);
        if (!outcome.written || !std::filesystem::exists(viaDialog)) {
            state.SkipWithError("an export failed");
            break;
        }
        ratios.push_back(t / baseline);
        state.SetIterationTime(t);
    }
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["reports"] = double(reports);
    std::filesystem::remove(direct);
    std::filesystem::remove(viaDialog);
}

BENCHMARK(BM_ExportThroughDialog)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What one progress report through the dialog costs: a run that only
// reports, 20 000 times; the time per report (a round trip to the dialog's
// thread, which shows it and processes pending events) in microseconds.
void BM_ReportRoundTrip(benchmark::State& state) {
    constexpr int kReports = 20000;
    ExpInterface ei(&maxhost::Core().GetSceneObject());
    ExportWork onlyReports = [](const ExportRequest&, QuorvelC_SDK_106::IProgressCallback* progress,
                                const ExportLogSink&) {
        for (int k = 0; k < kReports; ++k) progress->Notify(L"Exporting object Grid ...", QuorvelC_SDK_106::uint8(k % 100));
        return ExportResult{true, false, {}};
    };
    for (auto _ : state) {
        MainDlg dlg(L"/tmp/unused.sbm", &ei, &maxhost::Core(), false, false, nullptr, onlyReports);
        const auto start = Clock::now();
        dlg.exec();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        state.counters["us_per_report"] = t / kReports * 1e6;
    }
}

BENCHMARK(BM_ReportRoundTrip)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
