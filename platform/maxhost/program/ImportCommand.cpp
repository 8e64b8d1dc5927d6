// maxhost import IN: runs the import plug-in for the file's extension into an
// empty scene, as the host's import command does.
#include <filesystem>
#include <memory>
#include <string>

#include "Commands.h"
#include "MessageBoxes.h"
#include "PluginHost.h"
#include "SceneOutput.h"
#include "StoppableCore.h"
#include "WinApiTesting.h"
#include "common/InterruptWatch.h"
#include "common/TerminalProgress.h"
#include "max/CoreInterface.h"
#include "max/ImpInterface.h"
#include "max/SceneImport.h"
#include "quorvel/sdk/Utils.h"

namespace maxhost_tool {

namespace {

struct ImportOptions {
    std::string input;
    std::string save;
    bool json = false;
};

// The host's import command prompts unless told otherwise.
constexpr BOOL kSuppressPrompts = FALSE;

// Runs the importer with `core` as its core interface; answers whether the
// import went well: no error box, no stop request and at least one node
// added. Boxes shown are printed.
bool RunImporter(SceneImport& importer, const std::wstring& name, maxhost::Scene& scene, StoppableCore& core,
                 const InterruptWatch& interrupt) {
    winapi::RecordMessageBoxes(true);
    {
        ImpInterface ii(scene);
        importer.DoImport(name.c_str(), &ii, &core, kSuppressPrompts);
    }
    const auto boxes = winapi::TakeMessageBoxes();
    winapi::RecordMessageBoxes(false);
    const bool error = PrintMessageBoxes(boxes);
    if (interrupt.Requested()) {
        PrintError("Aborted by user");
        return false;
    }
    if (!error && scene.Nodes().empty()) {
        PrintError("the import added nothing to the scene");
        return false;
    }
    return !error;
}

void Run(const ImportOptions& options, ProgramState& state) {
    state.status = kFailure;
    std::wstring name, extension;
    try {
        name = QuorvelC_SDK_106::Utils::toUNICODE(options.input.c_str());
        extension = QuorvelC_SDK_106::Utils::toUNICODE(std::filesystem::path(options.input).extension().string().c_str());
    } catch (...) {
        PrintError(options.input + ": the file name is not UTF-8");
        return;
    }
    if (!extension.empty()) extension.erase(0, 1);
    const auto loader = LoadPlugins(state);
    ClassDesc* desc = loader->FindImporter(extension);
    if (desc == nullptr) {
        PrintError(options.input + ": no import plug-in for this kind of file");
        return;
    }
    std::unique_ptr<SceneImport> importer(static_cast<SceneImport*>(desc->Create(FALSE)));
    if (!importer) {
        PrintError(options.input + ": the import plug-in made no importer");
        return;
    }
    // Ctrl-C, SIGTERM and SIGHUP reach the importer as the user's cancel, and
    // a stopped import saves nothing.
    const InterruptWatch interrupt;
    TerminalProgress display(state.quiet);
    maxhost::CoreInterface& core = maxhost::Core();
    core.Reset();
    StoppableCore stoppable(core, display.Get(), interrupt);
    const bool ok = RunImporter(*importer, name, core.GetSceneObject(), stoppable, interrupt);
    importer.reset();
    if (!ok) return;
    state.status = ShowAndSave(core.GetSceneObject(), options.json, options.save, state.quiet, interrupt);
}

} // namespace

void SetUpImportCommand(CLI::App& command, ProgramState& state) {
    auto options = std::make_shared<ImportOptions>();
    command.add_option("IN", options->input, "File to import (an import plug-in must know its extension)")->required();
    command.add_option("--save", options->save, SaveOptionHelp("Write the imported scene to this file"));
    command.add_flag("--json", options->json, "Print one JSON document");
    command.callback([options, &state] { Run(*options, state); });
}

} // namespace maxhost_tool
