// sbm info FILE...: what each file holds, as text or as one JSON document.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/Commands.h"
#include "common/FaceIndexVerdict.h"
#include "common/Messages.h"
#include "common/NumberText.h"
#include "common/SbmHeader.h"
#include "quorvel/SbmFiles.h"
#include "common/TerminalProgress.h"
#include "common/TerminalText.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/PolyMeshChannels.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

using namespace toolsupport;

using namespace QuorvelC_SDK_106;
using nlohmann::ordered_json;

namespace {

// The parser writes into these fields while it reads the command line; Run sees them only
// afterwards.
struct InfoOptions {
    std::vector<std::string> files;
    bool json = false;
};

// Each component goes through JsonNumber, so 0.1f is stored as 0.1 and not as 0.10000000149011612.
ordered_json VectorJson(const Vector& v) { return ordered_json::array({JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z)}); }

ordered_json BoundsJson(const Bounds& b) { return {{"min", VectorJson(b.min)}, {"max", VectorJson(b.max)}}; }

// Serves a single mesh and the whole geometry alike, since both offer ComputeBounds; the radius it
// also gives is dropped.
template <class Measured> Bounds BoundsOf(const Measured& m) {
    Bounds b;
    float radius = 0.0f;
    m.ComputeBounds(b, radius);
    return b;
}

// One count per section, named after the channel table's storage members.
ordered_json CountsJson(const IPolyMesh& m) {
    ordered_json counts = ordered_json::object();
// Expands once per row of the channel table: the member name becomes the key and the plural
// completes the getter's name. A row added to the table therefore shows up in both outputs without
// a change here, in the table's order because ordered_json keeps insertion order.
#define QV_SECTION_COUNT(Single, Plural, Type, member, ...) counts[#member] = m.GetNum##Plural();
    QV_POLY_MESH_CHANNELS(QV_SECTION_COUNT)
#undef QV_SECTION_COUNT
    return counts;
}

// Validate reports a failure by throwing, so the text of the exception is the verdict and ""
// stands for a pass. Describe derives "passes" from that emptiness.
std::string ValidationMessage(const IGeometry& g) {
    try {
        g.Validate();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unhandled exception";
    }
}

// Whether every face list read alongside the position faces has one face per
// position face and every face corner indexes inside its channel; if not, the
// first list of another length, else the first corner outside.
ordered_json IndicesJson(const IGeometry& g) {
    // Lengths come first, so the search for bad corners runs only when each list is empty or
    // matches the position faces one for one.
    if (const std::optional<BadListLength> length = FindBadListLength(g))
        return {{"passes", false},
                {"message", length->Message()},
                {"badListLength",
                 {{"mesh", length->mesh},
                  {"faceList", length->faceList},
                  {"faces", length->faces},
                  {"positionFaces", length->positionFaces}}}};
    const std::optional<BadFaceIndex> bad = FindBadFaceIndex(g);
    // "passes" and "message" are present in every outcome, because PrintText reads this verdict
    // and the validation one with the same code.
    if (!bad) return {{"passes", true}, {"message", ""}};
    return {{"passes", false},
            {"message", bad->Message()},
            {"firstBadFace",
             {{"mesh", bad->mesh},
              {"faceList", bad->faceList},
              {"face", bad->face},
              {"corner", bad->corner},
              {"index", bad->index},
              {"channel", bad->channel},
              {"channelSize", bad->channelSize}}}};
}

// Everything known about one file; "error" set when it could not be read.
ordered_json Describe(const std::string& path, IProgressCallback* progress) {
    ordered_json out = {{"path", path}};
    std::wstring name;
    try {
        // The conversion can throw; the geometry then gets an empty name, while reading still uses
        // the path as given.
        name = Utils::toUNICODE(path.c_str());
    } catch (...) { // the reader reports the path itself
    }
    HostGeometry geometry(nullptr, name.c_str());
    const std::string error = ReadSbmFile(path, geometry, progress);
    // A failed file carries only "path" and "error". Callers must test for "error" before they use
    // any other key, as Run does before PrintText.
    if (!error.empty()) {
        out["error"] = error;
        return out;
    }
    const auto version = ReadSbmVersion(path);
    // The version comes from opening the file a second time, apart from the geometry, and is "" if
    // that read fails. It is text and not a number so that a minor version of 10 stays distinct
    // from 1.
    out["version"] = version ? std::to_string(version->major) + "." + std::to_string(version->minor) : "";
    out["meshCount"] = geometry.GetNumPolyMeshes();
    ordered_json meshes = ordered_json::array();
    for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
        const IPolyMesh& m = *geometry.GetPolyMesh(i);
        meshes.push_back({{"name", Utils::toUTF8(m.GetName())},
                          {"counts", CountsJson(m)},
                          {"bounds", BoundsJson(BoundsOf(m))},
                          {"memoryMiB", JsonNumber(m.GetMemoryUsage())}});
    }
    out["meshes"] = std::move(meshes);
    const std::string message = ValidationMessage(geometry);
    out["validation"] = {{"passes", message.empty()}, {"message", message}};
    out["indices"] = IndicesJson(geometry);
    out["bounds"] = BoundsJson(BoundsOf(geometry));
    out["memoryMiB"] = JsonNumber(geometry.GetMemoryUsage());
    return out;
}

// Takes the array VectorJson made. Narrowing a stored double gives back the float it came from, so
// the text shows the same digits as the JSON: 0.1f is stored as 0.1, narrows to 0.1f and prints as
// 0.1.
std::string VectorText(const ordered_json& v) {
    const auto component = [](const ordered_json& c) { return c.is_number() ? NumberText(c.get<float>()) : "nan"; };
    return "(" + component(v[0]) + ", " + component(v[1]) + ", " + component(v[2]) + ")";
}

std::string BoundsText(const ordered_json& b) { return VectorText(b["min"]) + " .. " + VectorText(b["max"]); }

// Names, paths and messages in their terminal form: they come from files.
std::string Shown(const ordered_json& text) { return TerminalText(text.get<std::string>()); }

// Works from the document Describe built, so text and JSON report the same values. It needs a
// complete one, without "error", and gathers the whole report before writing it with a single
// call.
void PrintText(const ordered_json& file) {
    std::string text = Shown(file["path"]) + ": SBM " + file["version"].get<std::string>() + ", " +
                       std::to_string(file["meshCount"].get<uint32>()) + " mesh(es)\n";
    uint32 index = 0;
    for (const auto& mesh : file["meshes"]) {
        text += "  mesh " + std::to_string(index++) + " \"" + Shown(mesh["name"]) + "\"\n    ";
        // Empty before the first count and ", " from then on, which gives "uvs 36, uvFaces 12"
        // with no comma at either end.
        const char* separator = "";
        for (const auto& [section, count] : mesh["counts"].items()) {
            text += separator + section + " " + std::to_string(count.get<uint32>());
            separator = ", ";
        }
        text += "\n    bounds " + BoundsText(mesh["bounds"]) + ", memory " +
                NumberText(mesh["memoryMiB"].get<float>()) + " MiB\n";
    }
    // The two words are both the keys Describe used and the labels printed. A failure message goes
    // through Shown because it can quote a mesh name from the file.
    for (const char* verdict : {"validation", "indices"}) {
        const auto& v = file[verdict];
        text += std::string("  ") + verdict + ": " + (v["passes"].get<bool>() ? "passes" : Shown(v["message"])) + "\n";
    }
    text += "  bounds " + BoundsText(file["bounds"]) + ", memory " + NumberText(file["memoryMiB"].get<float>()) +
            " MiB\n";
    std::fputs(text.c_str(), stdout);
}

// A file that cannot be read does not end the run: with three paths and a bad second one, the
// first and third are still described and the status is kFailure. A failed validation or index
// verdict is only reported and leaves the status alone.
int Run(const InfoOptions& options, const ToolState& state) {
    TerminalProgress progress(state.quiet);
    ordered_json files = ordered_json::array();
    int status = kSuccess;
    for (const std::string& path : options.files) {
        ordered_json file = Describe(path, progress.Get());
        if (file.contains("error")) {
            PrintError(path + ": " + file["error"].get<std::string>());
            status = kFailure;
        } else if (!options.json) {
            // Text appears as soon as its file is done, whereas JSON waits until the loop ends
            // because all files share one document.
            PrintText(file);
        }
        // Failed files are kept too, so the JSON array has one entry per path, in the order given.
        files.push_back(std::move(file));
    }
    // A path that is not UTF-8 is shown with U+FFFD for each bad sequence.
    if (options.json)
        std::puts(ordered_json{{"files", files}}.dump(2, ' ', false, ordered_json::error_handler_t::replace).c_str());
    return status;
}

} // namespace

void AddInfoCommand(CLI::App& app, ToolState& state) {
    // The parser keeps references to these fields and the callback runs after this function has
    // returned. The callback's copy of the pointer keeps them alive; `state` is held by reference
    // and must outlive the parsing.
    auto options = std::make_shared<InfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Show what SBM files hold: meshes, section counts, validation, "
                                                   "face indices, bounds and memory");
    command->add_option("files", options->files, "SBM files to describe")->required();
    command->add_flag("--json", options->json, "Print one JSON document instead of text");
    command->footer("In text output and messages, names and paths show a backslash as \\\\, tab, line feed and "
                    "carriage return as \\t, \\n and \\r, and any other control character or byte that is not "
                    "UTF-8 as \\xhh. JSON output uses JSON escapes, and U+FFFD for a path that is not UTF-8.");
    // The callback returns nothing, so the exit status travels through `state`.
    command->callback([options, &state] { state.status = Run(*options, state); });
}

} // namespace sbm_tool
