/*
 * Supplies work that a dialog can run in place of an export, and a way to wait for it. The work
 * reports progress until its steps are done or a report is answered with false, then logs a line
 * and ends as stopped, thrown, failed or written. It counts these events in a record shared with
 * the test, which can poll them through the wait loop while Qt events keep being handled.
 */
#include "ScriptedWork.h"

#include <QThread>

#include <QElapsedTimer>

namespace dialogtest {

using Quorvel_3dsmax_sbm_exporter::ExportLogSink;
using Quorvel_3dsmax_sbm_exporter::ExportRequest;
using Quorvel_3dsmax_sbm_exporter::ExportResult;
using Quorvel_3dsmax_sbm_exporter::ExportWork;

ExportWork MakeWork(Script script, std::shared_ptr<Record> record) {
    return [script, record](const ExportRequest& request, QuorvelC_SDK_106::IProgressCallback* progress,
                            const ExportLogSink& log) {
        record->last = request;
        ++record->runs;
        ExportResult result;
        bool goOn = true;
        for (int k = 0; goOn && (script.endless || k < script.steps); ++k) {
            // The value stays within 0 to 100: k = 100 gives 100 and k = 101 starts again at 0.
            goOn = progress->Notify(L"Adding mesh step", static_cast<QuorvelC_SDK_106::uint8>(k % 101));
            if (goOn) ++record->reports;
            if (script.pause.count() > 0) std::this_thread::sleep_for(script.pause);
        }
        log(script.lastLine);
        if (!goOn) {
            record->stopped = true;
            result.failed = true;
            result.error = L"Aborted by user";
        } else if (script.raise) {
            // Counted before the throw, which skips the increment at the end.
            ++record->ended;
            script.raise();
        } else if (script.fail) {
            result.failed = true;
            result.error = script.error;
        } else {
            result.written = true;
        }
        progress->Notify(L"", 0);
        if (result.written) log(L"The scene was exported successfully.");
        ++record->ended;
        return result;
    };
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds answers true even with
    // no time allowed.
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

} // namespace dialogtest
