/*
 * Checks a conversion request and then runs it in one of two directions, scene file to SBM or SBM
 * to scene file. Convert settles formats and option conflicts first, then gives a Run the request,
 * the callbacks and the message lists of the outcome. Within a Run each step yields an error text,
 * and an empty one lets the next step begin. Both directions pass their geometry through Process
 * between reading and writing, so triangulation and the requested operations apply either way.
 */
#include "convert/ConvertRun.h"

#include <filesystem>

#include "common/NumberText.h"
#include "convert/GeometryToScene.h"
#include "convert/SceneToGeometry.h"
#include "process/OperationTable.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/sdk/Utils.h"
#include "scenefiles/SceneFileReader.h"
#include "scenefiles/SceneFormats.h"
#include "scenefiles/SceneWriter.h"

namespace sbm_tool {

using namespace QuorvelC_SDK_106;
using scenefiles::SceneFormat;

// The order of the pushes is the order in which Process applies the operations. The tangents
// pointer is taken from the back of the list and does not own its operation, so its line must
// directly follow the push of the tangent operation.
ConvertRequest::ConvertRequest() : triangulate(MakeTriangulateOperation()) {
    operations.push_back(MakeScaleOperation());
    operations.push_back(MakeNormalsOperation());
    operations.push_back(MakeTangentsOperation());
    tangents = operations.back().get();
}

ConvertRequest::~ConvertRequest() = default;

void ConvertRequest::AddArguments(CLI::App& command) {
    command.add_option("input", input, "File to read (an .sbm file, or a scene file)")->required();
    command.add_option("output", output, "File to write")->required();
    command.add_option("--format", format, "Format of the output where its extension does not tell")
        ->type_name("NAME")
        ->check([](const std::string& name) {
            // CLI11 takes an empty string from a check as acceptance and any other text as the
            // error to show.
            return scenefiles::FindFormat(name) != nullptr
                       ? std::string()
                       : "unknown format " + name + " (known: " + scenefiles::FormatNames() + ")";
        });
    command.add_option("--cage", cage, "Scene file of the same meshes and faces whose positions are the cage")
        ->type_name("FILE");
    command.add_flag("--merge", merge, "Put every mesh into one poly mesh, named after the input file");
    command.add_option("--cage-out", cageOut, "Also write the cage as a scene file of its own")->type_name("FILE");
    // Triangulation is not in this list, so it adds no options and cannot be switched off.
    for (auto& operation : operations) operation->AddOptions(command);
}

namespace {

// Holds references only: the request, the callbacks and the outcome that owns both lists must
// outlive it.
struct Run {
    ConvertRequest& request;
    const ConvertCallbacks& callbacks;
    std::vector<std::string>& warnings;
    std::vector<std::string>& notes;

    // An empty std::function would throw when called, so it is tested first.
    bool StopRequested() const { return callbacks.stopRequested && callbacks.stopRequested(); }

    // Triangulation and the requested operations; "" on success.
    std::string Process(HostGeometry& geometry) {
        std::string error = request.triangulate->Apply(geometry, callbacks.stoppable, warnings);
        for (auto& operation : request.operations) {
            // A stop is looked for before each operation, requested or not, and once more after
            // the loop, so that one asked for during the last operation still prevents the writing
            // that follows. An error already found is kept and not replaced by the abort text.
            if (error.empty() && StopRequested()) error = "Aborted by user";
            if (!error.empty()) break;
            if (operation->Requested()) error = operation->Apply(geometry, callbacks.stoppable, warnings);
        }
        if (error.empty() && StopRequested()) error = "Aborted by user";
        return error;
    }

    // What the file says that the conversion does not take: tangents of its
    // own (ours are computed only with --tangents) and the length of its unit.
    void DescribeInput(const scenefiles::SceneFileReader& file) {
        const aiScene& scene = file.Scene();
        std::size_t withTangents = 0;
        std::string first;
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            if (scene.mMeshes[m]->mTangents == nullptr) continue;
            // Only the first such mesh is named and the rest are counted: with three of them, the
            // first called Body, the warning says mesh "Body" and 2 more.
            if (withTangents++ == 0) first = scene.mMeshes[m]->mName.C_Str();
        }
        if (withTangents > 0 && !request.tangents->Requested())
            warnings.push_back(request.input + ": the tangents of mesh \"" + first + "\"" +
                               (withTangents > 1 ? " and " + std::to_string(withTangents - 1) + " more" : std::string()) +
                               " are not used; add --tangents to compute the tangent basis from the normals and UVs");
        if (const auto centimetres = file.CentimetresPerUnit())
            notes.push_back(request.input + ": 1 unit = " + NumberText(static_cast<float>(*centimetres)) +
                            " cm (the file's unit scale); positions stay in the file's units, times --scale");
    }

    std::string ToSbm() {
        // build.cage takes the address of the cage reader's scene, so both readers are declared
        // here, where they live until SceneToGeometry has returned.
        scenefiles::SceneFileReader model, cage;
        std::string error = model.Read(request.input, callbacks.stoppable);
        if (error.empty() && !request.cage.empty()) error = cage.Read(request.cage, callbacks.stoppable);
        if (!error.empty()) return error;
        DescribeInput(model);
        sbm_convert::SceneToGeometryOptions build;
        build.merge = request.merge;
        build.mergedName = std::filesystem::path(request.input).stem().string();
        // A null cage tells that none was asked for; the reader has read nothing in that case.
        build.cage = request.cage.empty() ? nullptr : &cage.Scene();
        HostGeometry geometry(nullptr, WideName(request.output).c_str());
        error = sbm_convert::SceneToGeometry(model.Scene(), build, geometry, warnings, callbacks.stoppable);
        if (error.empty()) error = Process(geometry);
        // Writing reports to display, while the reading and building above report to stoppable,
        // which can end them.
        if (error.empty()) error = WriteSbmFile(request.output, geometry, callbacks.display);
        // The abort text is passed on unchanged, so that it can be recognised by comparison. Other
        // errors from the steps after reading get the input path in front; read errors have
        // returned above without it.
        return error.empty() || error == "Aborted by user" ? error : request.input + ": " + error;
    }

    std::string FromSbm(const SceneFormat& format, const SceneFormat& cageFormat) {
        HostGeometry geometry(nullptr, WideName(request.input).c_str());
        std::string error = ReadSbmFile(request.input, geometry, callbacks.display);
        if (error.empty()) error = Process(geometry);
        if (!error.empty()) return error;
        sbm_convert::ExportScenes scenes;
        error = sbm_convert::GeometryToScene(geometry, !request.cageOut.empty(), scenes, warnings);
        if (!error.empty()) return request.input + ": " + error;
        // GeometryToScene has copied every value into the scenes, so nothing below needs the
        // geometry's meshes.
        geometry.ReleaseMeshes();
        // The cage goes first, and if it fails the main output is not begun. It is passed no
        // tangent data, whatever the meshes have.
        if (scenes.cage)
            error = scenefiles::WriteScene(*scenes.cage, cageFormat, request.cageOut, {}, callbacks.stoppable, &warnings);
        if (error.empty())
            error = scenefiles::WriteScene(*scenes.meshes, format, request.output, scenes.tangents, callbacks.stoppable,
                                           &warnings);
        return error;
    }

    // The result only names the geometry. Files are opened by the original path, so a path that
    // cannot be converted costs the name and not the run.
    static std::wstring WideName(const std::string& path) {
        try {
            return Utils::toUNICODE(path.c_str());
        } catch (...) {
            return L"converted";
        }
    }
};

// An extension that is not known gives false, so such an input counts as a scene file.
bool IsSbmPath(const std::string& path) {
    const SceneFormat* format = scenefiles::FormatOfPath(path);
    return format != nullptr && format->writer == scenefiles::Writer::kSbm;
}

ConvertOutcome BadUsage(std::string text) {
    ConvertOutcome outcome;
    outcome.kind = ConvertOutcome::Kind::kBadUsage;
    outcome.error = std::move(text);
    return outcome;
}

} // namespace

ConvertOutcome Convert(ConvertRequest& request, const ConvertCallbacks& callbacks) {
    // Usage first: which way, which formats, which options belong to it.
    const SceneFormat* format = request.format.empty() ? scenefiles::FormatOfPath(request.output)
                                                        : scenefiles::FindFormat(request.format);
    if (format == nullptr)
        return BadUsage("cannot tell the format of " + request.output + " from its extension; name it with --format (" +
                        scenefiles::FormatNames() + ")");
    if (std::string refused = scenefiles::NotWritten(*format); !refused.empty())
        return BadUsage("cannot write " + request.output + ": " + refused);
    // The input is judged by its extension alone; --format speaks for the output only.
    const bool fromSbm = IsSbmPath(request.input);
    const bool toSbm = format->writer == scenefiles::Writer::kSbm;
    // Equal flags mean SBM on both sides or on neither, so past this point exactly one side is SBM
    // and toSbm alone gives the direction.
    if (fromSbm == toSbm)
        return BadUsage(fromSbm ? "both files are SBM files; sbm process changes an SBM file"
                                : "one of the two files must be an SBM file");
    if (fromSbm && (request.merge || !request.cage.empty()))
        return BadUsage("--merge and --cage belong to conversions to SBM");
    // The cage takes the output's format unless its own extension names one: --format glb with
    // --cage-out cage writes glb, while cage.obj would be written as obj.
    const SceneFormat* cageFormat = format;
    if (!request.cageOut.empty()) {
        if (toSbm) return BadUsage("--cage-out belongs to conversions from SBM");
        if (const SceneFormat* own = scenefiles::FormatOfPath(request.cageOut); own != nullptr) cageFormat = own;
        if (std::string refused = scenefiles::NotWritten(*cageFormat); !refused.empty())
            return BadUsage("cannot write " + request.cageOut + ": " + refused);
        if (cageFormat->writer == scenefiles::Writer::kSbm)
            return BadUsage("the cage is written as a scene file, not as SBM");
    }
    ConvertOutcome outcome;
    // The Run writes into the outcome's own lists, so warnings and notes gathered before a failure
    // still reach the caller.
    Run run{request, callbacks, outcome.warnings, outcome.notes};
    outcome.error = toSbm ? run.ToSbm() : run.FromSbm(*format, *cageFormat);
    if (!outcome.error.empty()) outcome.kind = ConvertOutcome::Kind::kFailed;
    return outcome;
}

} // namespace sbm_tool
