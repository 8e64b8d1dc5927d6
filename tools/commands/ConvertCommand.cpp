// sbm convert IN OUT [options]: any scene file Assimp reads to SBM, or SBM to
// glTF, OBJ, PLY, FBX or COLLADA; the direction follows the extensions.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "common/InterruptWatch.h"
#include "common/Messages.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "scenefiles/SceneFormats.h"
#include "convert/GeometryToScene.h"
#include "scenefiles/SceneFileReader.h"
#include "convert/SceneToGeometry.h"
#include "scenefiles/SceneWriter.h"
#include "process/OperationTable.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

using namespace toolsupport;

using namespace QuorvelC_SDK_106;
using scenefiles::SceneFormat;

namespace {

struct ConvertOptions {
    std::string input, output, format, cage, cageOut;
    bool merge = false;
    // Quads are always split as the baker would split them; then the
    // operations of `sbm process` that were asked for, in its order.
    std::unique_ptr<ProcessOperation> triangulate = MakeTriangulateOperation();
    std::vector<std::unique_ptr<ProcessOperation>> operations = [] {
        std::vector<std::unique_ptr<ProcessOperation>> list;
        list.push_back(MakeScaleOperation());
        list.push_back(MakeNormalsOperation());
        list.push_back(MakeTangentsOperation());
        return list;
    }();
};

bool IsSbmPath(const std::string& path) {
    const SceneFormat* format = scenefiles::FormatOfPath(path);
    return format != nullptr && format->writer == scenefiles::Writer::kSbm;
}

// The scene formats of the table, for the help text.
std::string SceneFormatNames() {
    std::string names;
    for (const SceneFormat& format : scenefiles::WrittenFormats()) {
        if (format.writer == scenefiles::Writer::kSbm) continue;
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    }
    return names;
}

void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) PrintWarning(warning);
}

// Triangulation and the requested operations; "" on success.
std::string Process(ConvertOptions& options, HostGeometry& geometry, IProgressCallback* stoppable,
                    const InterruptWatch& interrupt) {
    std::string error = options.triangulate->Apply(geometry, stoppable);
    for (auto& operation : options.operations) {
        if (error.empty() && interrupt.Requested()) error = "Aborted by user";
        if (!error.empty()) break;
        if (operation->Requested()) error = operation->Apply(geometry, stoppable);
    }
    if (error.empty() && interrupt.Requested()) error = "Aborted by user";
    return error;
}

std::wstring WideName(const std::string& path) {
    try {
        return Utils::toUNICODE(path.c_str());
    } catch (...) {
        return L"converted";
    }
}

std::string ToSbm(ConvertOptions& options, IProgressCallback* display, IProgressCallback* stoppable,
                  const InterruptWatch& interrupt) {
    scenefiles::SceneFileReader model, cage;
    std::string error = model.Read(options.input, stoppable);
    if (error.empty() && !options.cage.empty()) error = cage.Read(options.cage, stoppable);
    if (!error.empty()) return error;
    sbm_convert::SceneToGeometryOptions build;
    build.merge = options.merge;
    build.mergedName = std::filesystem::path(options.input).stem().string();
    build.cage = options.cage.empty() ? nullptr : &cage.Scene();
    HostGeometry geometry(nullptr, WideName(options.output).c_str());
    std::vector<std::string> warnings;
    error = sbm_convert::SceneToGeometry(model.Scene(), build, geometry, warnings, stoppable);
    PrintWarnings(warnings);
    if (error.empty()) error = Process(options, geometry, stoppable, interrupt);
    if (error.empty()) error = WriteSbmFile(options.output, geometry, display);
    return error.empty() || error == "Aborted by user" ? error : options.input + ": " + error;
}

std::string FromSbm(ConvertOptions& options, const SceneFormat& format, const SceneFormat& cageFormat,
                    IProgressCallback* display, IProgressCallback* stoppable, const InterruptWatch& interrupt) {
    HostGeometry geometry(nullptr, WideName(options.input).c_str());
    std::string error = ReadSbmFile(options.input, geometry, display);
    if (error.empty()) error = Process(options, geometry, stoppable, interrupt);
    if (!error.empty()) return error;
    sbm_convert::ExportScenes scenes;
    std::vector<std::string> warnings;
    error = sbm_convert::GeometryToScene(geometry, !options.cageOut.empty(), scenes, warnings);
    PrintWarnings(warnings);
    if (!error.empty()) return options.input + ": " + error;
    geometry.ReleaseMeshes();
    if (scenes.cage) error = scenefiles::WriteScene(*scenes.cage, cageFormat, options.cageOut, {}, stoppable);
    if (error.empty()) error = scenefiles::WriteScene(*scenes.meshes, format, options.output, scenes.tangents, stoppable);
    return error;
}

int Run(ConvertOptions& options, const ToolState& state) {
    // Usage first: which way, which formats, which options belong to it.
    const SceneFormat* format = options.format.empty() ? scenefiles::FormatOfPath(options.output)
                                                        : scenefiles::FindFormat(options.format);
    if (format == nullptr) {
        PrintError("cannot tell the format of " + options.output + " from its extension; name it with --format (" +
                   scenefiles::FormatNames() + ")");
        return kBadUsage;
    }
    const bool fromSbm = IsSbmPath(options.input);
    const bool toSbm = format->writer == scenefiles::Writer::kSbm;
    if (fromSbm == toSbm) {
        PrintError(fromSbm ? "both files are SBM files; sbm process changes an SBM file"
                           : "one of the two files must be an SBM file");
        return kBadUsage;
    }
    if (fromSbm && (options.merge || !options.cage.empty())) {
        PrintError("--merge and --cage belong to conversions to SBM");
        return kBadUsage;
    }
    const SceneFormat* cageFormat = format;
    if (!options.cageOut.empty()) {
        if (toSbm) {
            PrintError("--cage-out belongs to conversions from SBM");
            return kBadUsage;
        }
        if (const SceneFormat* own = scenefiles::FormatOfPath(options.cageOut); own != nullptr) cageFormat = own;
        if (cageFormat->writer == scenefiles::Writer::kSbm) {
            PrintError("the cage is written as a scene file, not as SBM");
            return kBadUsage;
        }
    }
    // Ctrl-C stops the reading, the operations and the writing; nothing is written then.
    const InterruptWatch interrupt;
    TerminalProgress progress(state.quiet);
    StoppableProgress stoppable(progress.Get(), interrupt);
    const std::string error = toSbm ? ToSbm(options, progress.Get(), &stoppable, interrupt)
                                    : FromSbm(options, *format, *cageFormat, progress.Get(), &stoppable, interrupt);
    if (!error.empty()) {
        PrintError(error);
        return kFailure;
    }
    return kSuccess;
}

} // namespace

void AddConvertCommand(CLI::App& app, ToolState& state) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* command = app.add_subcommand(
        "convert", "Convert a scene file (OBJ, FBX, glTF, COLLADA, PLY, ... anything Assimp reads) to SBM, or an SBM "
                   "file to " + SceneFormatNames() + "; the extensions give the direction");
    command->add_option("input", options->input, "File to read (an .sbm file, or a scene file)")->required();
    command->add_option("output", options->output, "File to write")->required();
    command->add_option("--format", options->format, "Format of the output where its extension does not tell")
        ->type_name("NAME")
        ->check([](const std::string& name) {
            return scenefiles::FindFormat(name) != nullptr
                       ? std::string()
                       : "unknown format " + name + " (known: " + scenefiles::FormatNames() + ")";
        });
    command->add_option("--cage", options->cage, "Scene file of the same meshes and faces whose positions are the cage")
        ->type_name("FILE");
    command->add_flag("--merge", options->merge, "Put every mesh into one poly mesh, named after the input file");
    command->add_option("--cage-out", options->cageOut, "Also write the cage as a scene file of its own")
        ->type_name("FILE");
    for (auto& operation : options->operations) operation->AddOptions(*command);
    command->callback([options, &state] { state.status = Run(*options, state); });
}

} // namespace sbm_tool
