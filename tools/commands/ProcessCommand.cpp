// sbm process IN.sbm OUT.sbm [operations]: read, change, write.
#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "common/InterruptWatch.h"
#include "common/Messages.h"
#include "quorvel/SbmFiles.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "process/OperationTable.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

using namespace toolsupport;

using namespace QuorvelC_SDK_106;

namespace {

struct ProcessOptions {
    std::string input, output;
    // The same objects register their options in AddProcessCommand and are applied in Run. Their
    // order in this vector is the order of application, whatever the order on the command line.
    std::vector<std::unique_ptr<ProcessOperation>> operations = MakeProcessOperations();
};

// `error` steers the whole run: while it is empty the work goes on, and the first text put in it
// skips the remaining operations and the write, then becomes the message.
int Run(ProcessOptions& options, const ToolState& state) {
    // Ctrl-C stops the operations that can stop, and nothing is written.
    const InterruptWatch interrupt;
    TerminalProgress progress(state.quiet);
    // Only operations get this callback. Reading and writing use the plain one, which never asks
    // them to stop.
    StoppableProgress stoppable(progress.Get(), interrupt);
    std::wstring name;
    try {
        name = Utils::toUNICODE(options.input.c_str());
    } catch (...) { // the reader reports the path itself
    }
    HostGeometry geometry(nullptr, name.c_str());
    std::string error = ReadSbmFile(options.input, geometry, progress.Get());
    for (auto& operation : options.operations) {
        // Catches a request made during the read, or during an operation that finished without
        // heeding its callback, before the next one starts.
        if (error.empty() && interrupt.Requested()) error = "Aborted by user";
        if (!error.empty()) break;
        if (!operation->Requested()) continue;
        std::vector<std::string> warnings;
        error = operation->Apply(geometry, &stoppable, warnings);
        // Warnings are printed even when Apply failed, ahead of the error.
        for (const std::string& warning : warnings) PrintWarning(warning);
    }
    // The loop checks only before an operation, so a request made during the last one is caught
    // here. Once the write has begun, a request no longer changes the outcome.
    if (error.empty() && interrupt.Requested()) error = "Aborted by user";
    if (error.empty()) error = WriteSbmFile(options.output, geometry, progress.Get());
    if (!error.empty()) {
        PrintError(error);
        return kFailure;
    }
    return kSuccess;
}

} // namespace

void AddProcessCommand(CLI::App& app, ToolState& state) {
    auto options = std::make_shared<ProcessOptions>();
    CLI::App* command = app.add_subcommand("process", "Read an SBM file, apply the requested operations in a fixed "
                                                      "order, and write the result");
    command->add_option("input", options->input, "SBM file to read")->required();
    command->add_option("output", options->output, "SBM file to write (may be the input)")->required();
    for (auto& operation : options->operations) operation->AddOptions(*command);
    command->callback([options, &state] { state.status = Run(*options, state); });
}

} // namespace sbm_tool
