// maxhost export IN OUT.sbm: loads a scene file and exports it through the
// export plug-in for "sbm": with --dialog as the host's export command does
// (the dialog waits for the user), otherwise through the exporter's own
// interface with the options given, printing the log it returns.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "DialogStop.h"
#include "MessageBoxes.h"
#include "PluginHost.h"
#include "RuntimeFolder.h"
#include "WinApiTesting.h"
#include "common/InterruptWatch.h"
#include "common/StatusLine.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "common/TerminalText.h"
#include "exporter/ExportPresets.h"
#include "exporter/IQuorvel3DSMaxSBMExporter.h"
#include "max/CoreInterface.h"
#include "max/ExpInterface.h"
#include "max/IDerivedObject.h"
#include "max/IProjectionMod.h"
#include "max/ObjectWrapper.h"
#include "max/TriObject.h"
#include "maxscene/SceneFiles.h"
#include "scenefiles/CageMatch.h"
#include "quorvel/sdk/Utils.h"

namespace maxhost_tool {

namespace {

namespace fs = std::filesystem;

// Without --dialog, Run goes on only with a plug-in of this class, since the calls that take
// options belong to its own interface.
constexpr Class_ID kSbmExporterClassID(0x40CD2402, 0x49557079);

// The command line as parsed, filled in by CLI11 and read by Run. `select` marks nodes in the
// scene, while `nodes` is handed to the exporter as the exact list to write.
struct ExportOptions {
    std::string input;
    std::string output;
    bool dialog = false;
    std::string screenshot;
    std::string preset;
    bool uvs = false, normals = false, smoothNormals = false, tangents = false, cage = false, colors = false;
    bool selectedOnly = false;
    std::vector<std::string> nodes;
    std::vector<std::string> select;
    std::vector<std::string> cageFrom;
};

// Nothing when the conversion throws; callers report that as a bad file name or as a node that
// does not exist.
std::optional<std::wstring> Wide(const std::string& text) {
    try {
        return QuorvelC_SDK_106::Utils::toUNICODE(text.c_str());
    } catch (...) {
        return std::nullopt;
    }
}

// A triangle copy of the node's object at time 0, or null.
TriObject* TriangleCopy(INode& node) {
    Object* object = node.EvalWorldState(0).obj;
    if (object == nullptr || !object->CanConvertToType(kTriObjectClassID)) return nullptr;
    Object* converted = object->ConvertToType(0, kTriObjectClassID);
    if (converted == nullptr) return nullptr;
    if (converted != object) return static_cast<TriObject*>(converted);  // a new object, ours
    // The conversion returned the node's own object, so its mesh is copied into a new one. The
    // caller thus owns the result in both cases and can delete it without harming the scene.
    TriObject* copy = CreateNewTriObject();
    copy->GetMesh() = static_cast<TriObject*>(converted)->GetMesh();
    return copy;
}

// A host mesh's faces, as the cage check reads them.
struct HostFaces {
    // Borrowed, so the mesh must outlive this view.
    const Mesh& mesh;
    // A negative count would turn into a huge std::size_t, so it is raised to 0 first.
    std::size_t Vertices() const { return std::size_t(std::max(mesh.getNumVerts(), 0)); }
    std::size_t Faces() const { return std::size_t(std::max(mesh.getNumFaces(), 0)); }
    long Corners(std::size_t) const { return mesh.faces == nullptr ? -1 : 3; }
    std::uint64_t Corner(std::size_t f, unsigned k) const { return mesh.faces[f].v[k]; }
};

// Puts a projection modifier on the node whose cage is the first mesh of
// the file. A cage whose faces are not the node's, corner for corner, is
// left out with a warning. "" or the error.
std::string AttachCage(maxhost::Scene& scene, const std::string& assignment,
                       QuorvelC_SDK_106::IProgressCallback* progress) {
    // The first equals sign splits the text, so the file name may contain more of them but the
    // node name none: "Box=a=b.sbm" means node "Box" and file "a=b.sbm". An empty half is refused.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == assignment.size())
        return "--cage-from wants NODE=FILE, not " + assignment;
    const std::string nodeName = assignment.substr(0, equals), file = assignment.substr(equals + 1);
    const auto wideName = Wide(nodeName);
    INode* node = wideName ? scene.FindNode(*wideName) : nullptr;
    if (node == nullptr) return "no node named " + nodeName;
    // The cage file is read into a scene of its own, so its nodes never mix with those to be
    // exported.
    maxhost::Scene cageScene;
    const std::string error = maxscene::ReadSceneFile(file, cageScene, progress);
    if (!error.empty()) return error;
    std::unique_ptr<TriObject> cageObject;
    // The first node, parents before children, whose object converts to triangles gives the cage;
    // later meshes in the file are ignored.
    for (INode* candidate : cageScene.Nodes()) {
        cageObject.reset(TriangleCopy(*candidate));
        if (cageObject != nullptr) break;
    }
    if (cageObject == nullptr) return file + ": no mesh for the cage";
    std::unique_ptr<TriObject> base(TriangleCopy(*node));
    if (base == nullptr) return nodeName + ": the node has no mesh for a cage";
    const std::string why = scenefiles::CageMismatch(HostFaces{base->GetMesh()}, HostFaces{cageObject->GetMesh()});
    if (!why.empty()) {
        PrintWarning("the cage of node \"" + nodeName + "\" from " + file + " does not match it (" + why +
                     "), so the node has no cage");
        // An empty string counts as success here: the export goes on, with the node left as it
        // was.
        return {};
    }
    const Mesh& cage = cageObject->GetMesh();
    // The node's object is replaced by a derived one over the triangle copy made at time 0, the
    // same mesh the cage was just compared with.
    IDerivedObject* derived = CreateDerivedObject(base.release());
    auto* modifier = new ProjectionModifier();
    derived->AddModifier(modifier);
    node->SetObjectRef(derived);
    // The cage is stored under this node's pointer, so the modifier answers for this node and
    // gives null for others.
    modifier->SetCage(node, ObjectWrapper::FromMesh(cage));
    return {};
}

// The nodes named, or the first missing name.
std::string FindNodes(maxhost::Scene& scene, const std::vector<std::string>& names, INodeTab& found) {
    // Stops at the first name that is missing or cannot be converted; `found` then holds only the
    // nodes before it.
    for (const std::string& name : names) {
        const auto wide = Wide(name);
        INode* node = wide ? scene.FindNode(*wide) : nullptr;
        if (node == nullptr) return "no node named " + name;
        found.Append(1, &node);
    }
    return {};
}

// Goes by the environment alone, without trying to connect; a variable set to an empty string
// counts as unset.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// The process's widget application, made here when there is none.
std::unique_ptr<QApplication> MakeApplication(bool offscreen) {
    // Null means that an application exists already and belongs to someone else, so the caller
    // must not take it for a failure.
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // Qt picks its platform while the application is constructed, so this has to be set before.
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ProvideRuntimeFolder();
    // QApplication keeps references to argc and argv for as long as it lives, so they must outlast
    // this function.
    static int argc = 1;
    static char name[] = "maxhost";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// Once the export dialog is up: writes what it shows to `path` and closes it.
void TakeScreenshotOfTheDialog(const std::string& path, bool& saved, int attempts = 500) {
    // A modal dialog blocks its caller but runs an event loop, so the picture is taken from a
    // timer started beforehand. It looks every 10 ms, 501 times in all (attempts 500 down to 0),
    // for about five seconds, and then gives up with `saved` still false. `saved` is held by
    // reference and must outlive the timer.
    QTimer::singleShot(10, [path, &saved, attempts] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            if (attempts > 0) TakeScreenshotOfTheDialog(path, saved, attempts - 1);
            return;
        }
        saved = dialog->grab().save(QString::fromStdString(path), "PNG");
        dialog->close();
    });
}

// Nothing when the file does not exist or its time cannot be read; Run compares the values from
// before and after the export.
std::optional<fs::file_time_type> WriteTime(const std::string& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}

void Run(const ExportOptions& options, ProgramState& state) {
    // Every early return below leaves this status standing; only the last steps can set success.
    state.status = kFailure;
    const auto target = Wide(options.output);
    if (!target) {
        PrintError(options.output + ": the file name is not UTF-8");
        return;
    }
    // With --screenshot nobody has to see the dialog, so it is drawn offscreen and needs no
    // display.
    if (options.dialog && options.screenshot.empty() && !HasDisplay()) {
        PrintError("--dialog needs a display for the user (or --screenshot)");
        return;
    }
    // Declared before the loader, and so destroyed after it: an application made here outlives the
    // loader object. A run without a dialog gets one too, as DialogStop needs it.
    const auto app = MakeApplication(!options.screenshot.empty() || !HasDisplay());
    const auto loader = LoadPlugins(state);
    ClassDesc* desc = loader->FindExporter(L"sbm");
    if (desc == nullptr) {
        PrintError("no export plug-in for sbm files");
        return;
    }
    if (!options.dialog && !(desc->ClassID() == kSbmExporterClassID)) {
        PrintError("the sbm export plug-in has no interface for options");
        return;
    }

    // Ctrl-C, SIGTERM and SIGHUP stop the reading and, as the user's stop,
    // the export: a stopped run writes nothing.
    const InterruptWatch interrupt;
    maxhost::CoreInterface& core = maxhost::Core();
    core.Reset();
    maxhost::Scene& scene = core.GetSceneObject();
    ShowStatus(state.quiet, "reading " + options.input);
    std::string error;
    {
        // The inner block ends the progress display before the status line is cleared.
        TerminalProgress display(state.quiet);
        StoppableProgress progress(display.Get(), interrupt);
        error = maxscene::ReadSceneFile(options.input, scene, &progress);
        // Cages go on before the export reads the scene; after the first error the remaining
        // assignments are skipped.
        for (const std::string& assignment : options.cageFrom)
            if (error.empty()) error = AttachCage(scene, assignment, &progress);
    }
    ClearStatus(state.quiet);
    // A stop that arrives after the last progress report leaves no error behind, so the request is
    // looked at once more.
    if (error.empty() && interrupt.Requested()) error = "Aborted by user";
    INodeTab selected, nodes;
    // Both lists are looked up before any node is selected, so a missing name ends the run with
    // the selection unchanged.
    if (error.empty()) error = FindNodes(scene, options.select, selected);
    if (error.empty()) error = FindNodes(scene, options.nodes, nodes);
    if (!error.empty()) {
        PrintError(error);
        return;
    }
    for (int i = 0; i < selected.Count(); ++i) selected[i]->Select(true);

    bool uvs = options.uvs, normals = options.normals, smooth = options.smoothNormals, tangents = options.tangents,
         cage = options.cage, colors = options.colors;
    // A preset sets all six options at once, also switching off those it does not include. The
    // command line refuses --preset together with the single flags, so no choice of the user is
    // lost.
    if (const auto* preset = Quorvel_3dsmax_sbm_exporter::FindExportPreset(options.preset)) {
        const auto& o = preset->options;
        uvs = o.exportUVs, normals = o.exportNormals, smooth = o.smoothNormals, tangents = o.exportTangentBasis,
        cage = o.exportCage, colors = o.exportVCols;
    }

    // Taken before the export, so that a file left by an earlier run is not mistaken for a new
    // one.
    const auto before = WriteTime(options.output);
    ShowStatus(state.quiet, "exporting " + options.output);
    // Must exist before the export starts, because DoExport does not return while its dialog is
    // open. It refers to `interrupt` and, being declared later, is destroyed first.
    const auto stop = std::make_unique<DialogStop>(interrupt, core);
    // From here the plug-in's message boxes are collected, to be printed once the status line is
    // gone.
    winapi::RecordMessageBoxes(true);
    // Create returns an untyped pointer, so it is cast first to SceneExport, the type a scene
    // exporter is handed out as, and only then down to the wider interface; this lets the compiler
    // adjust the address if the class has several bases.
    auto* exporter = static_cast<IQuorvel3DSMaxSBMExporter*>(static_cast<SceneExport*>(desc->Create(FALSE)));
    bool ran = false, screenshotSaved = false;
    CStr log;
    if (options.dialog) {
        if (!options.screenshot.empty()) TakeScreenshotOfTheDialog(options.screenshot, screenshotSaved);
        ExpInterface ei(&scene);
        // FALSE leaves the prompts on, which is what opens the dialog. No log is passed on this
        // path, so `log` stays empty.
        ran = exporter->DoExport(target->c_str(), &ei, &core, FALSE,
                                 options.selectedOnly ? SCENE_EXPORT_SELECTED : 0) != 0;
    } else if (!options.nodes.empty()) {
        // --nodes takes precedence: --selected-only is not passed on here.
        ran = exporter->ExportNodesWithOptions(target->c_str(), &nodes, uvs, normals, smooth, tangents, cage, colors,
                                               &log);
    } else {
        ran = exporter->ExportWithOptions(target->c_str(), options.selectedOnly, uvs, normals, smooth, tangents, cage,
                                          colors, &log);
    }
    // The exporter goes while recording is still on, so a message raised during its destruction is
    // collected as well.
    if (options.dialog) delete static_cast<SceneExport*>(exporter);
    else exporter->DeleteThis();
    const auto boxes = winapi::TakeMessageBoxes();
    winapi::RecordMessageBoxes(false);
    ClearStatus(state.quiet);

    // The log names meshes and files.
    std::fputs(TerminalLines(log.data()).c_str(), stdout);
    bool failed = !ran;
    if (PrintMessageBoxes(boxes)) failed = true;
    // The dialog is closed once its picture is taken, so no output file is looked for. Success
    // needs the saved picture, a run that reported success and no message box that counts as a
    // failure.
    if (!options.screenshot.empty()) {
        if (!screenshotSaved) PrintError(options.screenshot + ": the dialog's picture was not written");
        state.status = screenshotSaved && !failed ? kSuccess : kFailure;
        return;
    }
    const auto after = WriteTime(options.output);
    // The file decides, even when the exporter reported success: it must exist and, if it was
    // there before, have a new write time. A file that is new counts as written whatever its time.
    if (!after || (before && *before == *after)) {
        // A stop that came after the file was written changes nothing.
        PrintError(interrupt.Requested() ? std::string("Aborted by user") : options.output + ": no file was written");
        failed = true;
    }
    state.status = failed ? kFailure : kSuccess;
}

} // namespace

void SetUpExportCommand(CLI::App& command, ProgramState& state) {
    // CLI11 writes into these fields while parsing, after this function has returned. The
    // callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    command.add_option("IN", options->input, "Scene file to load")->required();
    command.add_option("OUT", options->output, "SBM file to write")->required();
    auto* dialog = command.add_flag("--dialog", options->dialog, "Show the export dialog and wait for the user");
    command.add_option("--screenshot", options->screenshot,
                       "With --dialog: write the dialog as it opens to this PNG file and close it")
        ->needs(dialog);
    // IsMember keeps its own copy of the names, so this list may end with the function.
    std::vector<std::string> presets;
    for (const auto& p : Quorvel_3dsmax_sbm_exporter::kExportPresets) presets.emplace_back(p.name);
    auto* preset = command.add_option("--preset", options->preset, "Options as a preset of the dialog sets them")
                       ->check(CLI::IsMember(presets));
    // Each flag is refused together with --preset, which would overwrite it, and with --dialog,
    // where the user makes the choice.
    for (auto [name, flag, text] : {std::tuple{"--uvs", &options->uvs, "Export UVs"},
                                    std::tuple{"--normals", &options->normals, "Export normals"},
                                    std::tuple{"--smooth-normals", &options->smoothNormals, "Smooth normals"},
                                    std::tuple{"--tangents", &options->tangents, "Export the tangent basis"},
                                    std::tuple{"--cage", &options->cage, "Export the projection cage"},
                                    std::tuple{"--colors", &options->colors, "Export vertex colours"}})
        command.add_flag(name, *flag, text)->excludes(preset)->excludes(dialog);
    preset->excludes(dialog);
    command.add_flag("--selected-only", options->selectedOnly, "Export only the selected nodes");
    // Not for the dialog, whose export call takes no list of nodes; --select with --selected-only
    // narrows the export there.
    command.add_option("--nodes", options->nodes, "Export exactly these nodes")->excludes(dialog);
    command.add_option("--select", options->select, "Select these nodes before the export");
    command.add_option("--cage-from", options->cageFrom,
                       "NODE=FILE: a projection modifier on NODE whose cage is the mesh of FILE");
    // Runs once the command has been parsed. `state` is held by reference and must outlive the
    // command.
    command.callback([options, &state] { Run(*options, state); });
}

} // namespace maxhost_tool
