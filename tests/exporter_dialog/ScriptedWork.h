#pragma once

// A run for the dialog that does no export: it reports progress in steps,
// writes log lines and ends as the script says, and records what it saw.

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "exporter/dialog/ExportWork.h"
#include "max/CoreInterface.h"

namespace dialogtest {

struct Script {
    int steps = 3;                        // progress reports before the end
    std::chrono::microseconds pause{0};   // between reports
    bool endless = false;                 // report until told to stop
    bool fail = false;                    // end with an error result
    std::wstring error = L"Cannot write the file";
    std::function<void()> raise;          // when set, thrown instead of ending
    std::wstring lastLine = L"Last line of the run";  // logged after the reports, also when stopped
};

// What a run saw, shared with the test.
struct Record {
    std::atomic<int> runs{0};
    std::atomic<int> ended{0};
    std::atomic<int> reports{0};
    std::atomic<bool> stopped{false};
    Quorvel_3dsmax_sbm_exporter::ExportRequest last;  // written by the worker before `runs` grows
};

Quorvel_3dsmax_sbm_exporter::ExportWork MakeWork(Script script, std::shared_ptr<Record> record);

// Processes events until `done` holds or `seconds` pass; answers `done()`.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10);

// A file name, export interface and core interface for a dialog.
struct DialogArguments {
    std::wstring file = L"/tmp/quorvel-dialog/out.sbm";
    ExpInterface ei{&maxhost::Core().GetSceneObject()};
    Interface* core = &maxhost::Core();
};

} // namespace dialogtest
