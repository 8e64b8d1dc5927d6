// sbm convert IN OUT [options]: any scene file Assimp reads to SBM, or SBM to
// glTF, OBJ, PLY or COLLADA; the direction follows the extensions.
#include <cstdio>
#include <memory>
#include <string>

#include "commands/Commands.h"
#include "common/InterruptWatch.h"
#include "common/Messages.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "common/TerminalText.h"
#include "convert/ConvertRun.h"
#include "scenefiles/SceneFormats.h"

namespace sbm_tool {

using namespace toolsupport;

namespace {

int Run(ConvertRequest& request, const ToolState& state) {
    // Ctrl-C stops the reading, the operations and the writing; nothing is written then.
    const InterruptWatch interrupt;
    TerminalProgress progress(state.quiet);
    StoppableProgress stoppable(progress.Get(), interrupt);
    ConvertCallbacks callbacks;
    callbacks.display = progress.Get();
    callbacks.stoppable = &stoppable;
    callbacks.stopRequested = [&interrupt] { return interrupt.Requested(); };
    const ConvertOutcome outcome = Convert(request, callbacks);
    for (const std::string& note : outcome.notes) std::fputs((TerminalText(note) + "\n").c_str(), stdout);
    for (const std::string& warning : outcome.warnings) PrintWarning(warning);
    switch (outcome.kind) {
    case ConvertOutcome::Kind::kDone:
        return kSuccess;
    case ConvertOutcome::Kind::kBadUsage:
        PrintError(outcome.error);
        return kBadUsage;
    case ConvertOutcome::Kind::kFailed:
        break;
    }
    PrintError(outcome.error);
    return kFailure;
}

} // namespace

void AddConvertCommand(CLI::App& app, ToolState& state) {
    auto request = std::make_shared<ConvertRequest>();
    CLI::App* command = app.add_subcommand(
        "convert", "Convert a scene file (OBJ, FBX, glTF, COLLADA, PLY, ... anything Assimp reads) to SBM, or an SBM "
                   "file to " + scenefiles::FormatNames(false) + "; the extensions give the direction");
    request->AddArguments(*command);
    command->callback([request, &state] { state.status = Run(*request, state); });
}

} // namespace sbm_tool
