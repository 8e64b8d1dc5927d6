#pragma once

#include <functional>
#include <string>

#include "exporter/ExportOptions.h"
#include "max/ExpInterface.h"
#include "max/Interface.h"
#include "max/Tab.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace Quorvel_3dsmax_sbm_exporter {

// What the dialog hands its worker when a run starts: the target, where the
// nodes come from, and the snapshot of the six option check boxes.
struct ExportRequest {
    std::wstring fileName;
    ExpInterface* expInterface = nullptr;
    Interface* coreInterface = nullptr;
    bool exportSelected = false;
    const INodeTab* nodesToExport = nullptr;
    ExportOptions options;
};

// How the work of one run ended. `error` is the text of the run's "Error"
// box when `failed`.
struct ExportResult {
    bool written = false;
    bool failed = false;
    std::wstring error;
};

// Receives one log line, without the dialog's "- " prefix.
using ExportLogSink = std::function<void(const std::wstring&)>;

// The windowless work of one run, called on the worker thread: host
// services, node collection, extraction, the finishing step, then an empty
// progress text at 0 % and, when the file was written, the success line.
// Progress goes through `progress` (answer false: stop), log lines through
// `log`. It should not throw; if it does, the dialog treats the exception as
// the run's error.
using ExportWork = std::function<ExportResult(const ExportRequest&, QuorvelC_SDK_106::IProgressCallback* progress,
                                              const ExportLogSink& log)>;

} // namespace Quorvel_3dsmax_sbm_exporter
