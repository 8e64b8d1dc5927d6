/*
 * Drives one export from start to end: collect the nodes, parse them into the collector's
 * geometry, finish the meshes and write the file. The steps report trouble by throwing, and
 * ExportProc turns that into an outcome with an error text, so callers read the result instead of
 * catching.
 */
#include "exporter/ExportRun.h"

#include <memory>

#include "exporter/EnumSceneNodes.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/CurrentError.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

ExportRun::ExportRun(Settings s, IProgressCallback* cb, LogSink sink)
    : settings(std::move(s)), callback(cb), log(std::move(sink)) {}

// Without a callback the answer is true, meaning carry on.
bool ExportRun::Notify(const std::wstring& text, unsigned percent) {
    return callback == nullptr || callback->Notify(text.c_str(), static_cast<uint8>(percent));
}

void ExportRun::Log(const std::wstring& text) {
    if (log) log(text);
}

ExportRun::Outcome ExportRun::ExportProc() {
    Outcome outcome;
    // The host is made inside the try, so a failure to create it also ends up in the outcome.
    try {
        std::unique_ptr<HostHost> host = hostLookups ? std::make_unique<HostHost>(*hostLookups) : std::make_unique<HostHost>();
        outcome.written = RunSteps(*host);
    } catch (...) {
        outcome.failed = true;
        outcome.error = QuorvelC_SDK_106::CurrentErrorWide(L"Unexpected exception");
    }
    try {
        Notify(L"", 0);
        if (!outcome.failed && outcome.written) Log(L"The scene was exported successfully.");
    } catch (...) {
        // The run is over; a failing report changes nothing of its outcome.
    }
    return outcome;
}

// Collection, extraction and the finishing step. False when nothing usable
// was found (no file is written then).
bool ExportRun::RunSteps(IHost& host) {
    Notify(L"Counting scene objects ...", 0);
    EnumSceneNodes collector(&host, settings.fileName.c_str());
    // An explicit node list takes precedence over the selection setting and needs no scene walk.
    if (settings.nodesToExport != nullptr) {
        collector.Init(settings.nodesToExport);
    } else {
        collector.selectionOnly = settings.exportSelected;
        if (settings.expInterface != nullptr && settings.expInterface->theScene != nullptr)
            settings.expInterface->theScene->EnumTree(&collector, false, true);
    }
    Notify(L"Counting scene objects ...", 100);
    if (collector.nodes.Count() == 0) {
        Log(L"Couldn't collect any valid object... Is the scene empty?");
        return false;
    }

    // The collector owns the geometry, so it has to stay alive until the file is written.
    ParseNodes(collector.nodes, collector.geometry.get());
    if (collector.geometry->GetNumPolyMeshes() == 0) {
        Log(L"Couldn't collect any valid mesh... Is the scene empty?");
        return false;
    }

    CMIKK_TangentBasisCalculator calculator(&host);
    FinishMeshes(*collector.geometry, calculator);
    WriteGeometry(host, *collector.geometry);
    // Reached only when writing did not throw, so a failed run leaves the calculator's options
    // unsaved.
    calculator.GetOptions().Save();
    return true;
}

} // namespace Quorvel_3dsmax_sbm_exporter
