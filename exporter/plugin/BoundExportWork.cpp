/*
 * Adapts the export run to the function type the dialog calls on its worker thread: it copies the
 * request into the run's settings, executes the run and translates the outcome back.
 */
#include "BoundExportWork.h"

#include "exporter/ExportRun.h"

using namespace Quorvel_3dsmax_sbm_exporter;

ExportWork BoundExportWork() {
    return [](const ExportRequest& request, QuorvelC_SDK_106::IProgressCallback* progress,
              const ExportLogSink& log) {
        ExportRun::Settings settings;
        settings.fileName = request.fileName;
        settings.expInterface = request.expInterface;
        settings.coreInterface = request.coreInterface;
        settings.exportSelected = request.exportSelected;
        settings.nodesToExport = request.nodesToExport;
        settings.options = request.options;
        // A new run object for each call, so no state carries over between exports.
        ExportRun run(std::move(settings), progress, log);
        const ExportRun::Outcome outcome = run.ExportProc();
        return ExportResult{outcome.written, outcome.failed, outcome.error};
    };
}
