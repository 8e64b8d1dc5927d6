// maxhost scene IN: a scene file's nodes; --save writes the scene out again.
#include <memory>
#include <string>

#include "Commands.h"
#include "Messages.h"
#include "SceneOutput.h"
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
    maxhost::Scene scene;
    ShowStatus(state.quiet, "reading " + options.input);
    const std::string error = maxscene::ReadSceneFile(options.input, scene);
    ClearStatus(state.quiet);
    if (!error.empty()) {
        PrintError(error);
        state.status = kFailure;
        return;
    }
    state.status = ShowAndSave(scene, options.json, options.save, state.quiet);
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
