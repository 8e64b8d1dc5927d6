// maxhost scene IN: a scene file's nodes; --save writes the scene out again.
#include <memory>
#include <string>

#include "Commands.h"
#include "SceneOutput.h"
#include "common/InterruptWatch.h"
#include "common/StatusLine.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "max/Scene.h"
#include "maxscene/SceneFiles.h"

namespace maxhost_tool {

namespace {

struct SceneOptions {
    std::string input;
    std::string save;
    bool json = false;
};

void Run(const SceneOptions& options, ProgramState& state) {
    // Ctrl-C, SIGTERM and SIGHUP stop the reading and the writing, and a
    // stopped run writes nothing.
    const InterruptWatch interrupt;
    maxhost::Scene scene;
    ShowStatus(state.quiet, "reading " + options.input);
    std::string error;
    {
        TerminalProgress display(state.quiet);
        StoppableProgress progress(display.Get(), interrupt);
        error = maxscene::ReadSceneFile(options.input, scene, &progress);
    }
    ClearStatus(state.quiet);
    if (error.empty() && interrupt.Requested()) error = "Aborted by user";
    if (!error.empty()) {
        PrintError(error);
        state.status = kFailure;
        return;
    }
    state.status = ShowAndSave(scene, options.json, options.save, state.quiet, interrupt);
}

} // namespace

void SetUpSceneCommand(CLI::App& command, ProgramState& state) {
    auto options = std::make_shared<SceneOptions>();
    command.add_option("IN", options->input, "Scene file to load")->required();
    command.add_option("--save", options->save, SaveOptionHelp("Write the scene to this file"));
    command.add_flag("--json", options->json, "Print one JSON document");
    command.callback([options, &state] { Run(*options, state); });
}

} // namespace maxhost_tool
