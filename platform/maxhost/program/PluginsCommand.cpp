// maxhost plugins: every module loaded, with its classes.
#include <cstdio>
#include <string>

#include <dlfcn.h>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "HostText.h"
#include "PluginHost.h"
#include "common/TerminalText.h"
#include "max/SceneExport.h"
#include "max/SceneImport.h"

namespace maxhost_tool {

using nlohmann::ordered_json;

namespace {

struct PluginsOptions {
    bool json = false;
};

// Pads to eight digits, so 0x4B0 reads 0x000004B0; the buffer holds those ten characters and the
// terminator.
std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

// The module's description and version value, asked of the module the
// loader holds.
ordered_json ModuleJson(const std::string& path) {
    ordered_json out = {{"path", path}};
    // RTLD_NOLOAD gives a handle only for a module that is already loaded, so asking for its texts
    // never loads one. The handle counts as a further reference, which the dlclose below gives
    // back.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // The answer then holds the path alone, which is why PrintText reads the other keys through
    // value() with an empty default.
    if (handle == nullptr) return out;
    auto description = reinterpret_cast<LibDescriptionFn>(::dlsym(handle, "LibDescription"));
    auto version = reinterpret_cast<LibVersionFn>(::dlsym(handle, "LibVersion"));
    // Either function may be absent from a module: the description is then empty and the version
    // value 0.
    out["description"] = description != nullptr ? Utf8(description()) : "";
    const ULONG value = version != nullptr ? version() : 0;
    out["version"] = Hex(value);
    out["release"] = maxhost::HostReleaseName(value);
    ::dlclose(handle);
    return out;
}

// Long description and version number of an import or export class, from an
// object of it.
template <class Plugin> void DescribeObject(ClassDesc* desc, ordered_json& out) {
    // The cast is not checked at run time, so Plugin must fit the super class of desc; ClassJson
    // compares that before it calls.
    auto* object = static_cast<Plugin*>(desc->Create(FALSE));
    // Without an object both keys stay out, and PrintText looks for longDescription before it
    // reads either of them.
    if (object == nullptr) return;
    out["longDescription"] = Utf8(object->LongDesc());
    out["versionNumber"] = object->Version();
    delete object;
}

// Most of the entry comes from the class descriptor and the registration; just importers and
// exporters have an object made, and deleted again, for two more keys.
ordered_json ClassJson(const maxhost::RegisteredClass& c) {
    ordered_json out = {{"name", Utf8(c.desc->ClassName())},
                        {"superClass", Hex(c.superClass)},
                        {"classId", {Hex(c.desc->ClassID().PartA()), Hex(c.desc->ClassID().PartB())}}};
    ordered_json extensions = ordered_json::array();
    for (const std::wstring& e : c.extensions) extensions.push_back(Utf8(e.c_str()));
    out["extensions"] = extensions;
    if (c.superClass == SCENE_IMPORT_CLASS_ID) DescribeObject<SceneImport>(c.desc, out);
    if (c.superClass == SCENE_EXPORT_CLASS_ID) DescribeObject<SceneExport>(c.desc, out);
    return out;
}

// A text of the listing in its terminal form: paths and the modules' own
// texts come from files.
std::string Shown(const ordered_json& text) { return toolsupport::TerminalText(text.get<std::string>()); }

// Works from the JSON that Run gathered and not from the loader, so the text and the JSON document
// rest on the same data.
void PrintText(const ordered_json& modules, const ordered_json& passedOver) {
    for (const auto& m : modules) {
        std::printf("%s\n  %s, version %s (%s)\n", Shown(m["path"]).c_str(), Shown(m.value("description", "")).c_str(),
                    m.value("version", "").c_str(), m.value("release", "").c_str());
        for (const auto& c : m["classes"]) {
            std::printf("  class %s: super class %s, class ID (%s, %s)", Shown(c["name"]).c_str(),
                        c["superClass"].get<std::string>().c_str(), c["classId"][0].get<std::string>().c_str(),
                        c["classId"][1].get<std::string>().c_str());
            // Joined before printing, so that the label appears only when there is something to
            // list: extensions "a" and "b" give ", extensions a b".
            std::string extensions;
            for (const auto& e : c["extensions"]) {
                if (!extensions.empty()) extensions += ' ';
                extensions += Shown(e);
            }
            if (!extensions.empty()) std::printf(", extensions %s", extensions.c_str());
            if (c.contains("longDescription"))
                std::printf(", \"%s\", version number %u", Shown(c["longDescription"]).c_str(),
                            c["versionNumber"].get<unsigned>());
            std::printf("\n");
        }
    }
    for (const auto& line : passedOver) std::printf("passed over: %s\n", Shown(line).c_str());
}

void Run(const PluginsOptions& options, ProgramState& state) {
    // Held until the end of Run, because ModuleJson finds only modules that are still loaded and
    // ClassJson calls into the class descriptors.
    const auto loader = LoadPlugins(state);
    ordered_json modules = ordered_json::array();
    for (const std::string& path : loader->ModulePaths()) {
        ordered_json module = ModuleJson(path);
        ordered_json classes = ordered_json::array();
        // The loader keeps one list of classes for all modules, so each is matched to its module
        // by path. A module without classes still gets an empty array, which PrintText relies on
        // when it reads the key.
        for (const maxhost::RegisteredClass& c : loader->Classes())
            if (c.modulePath == path) classes.push_back(ClassJson(c));
        module["classes"] = classes;
        modules.push_back(module);
    }
    // Modules of other releases, which the host does not count as faults.
    ordered_json passedOver = ordered_json::array();
    for (const std::string& line : loader->PassedOver()) passedOver.push_back(line);
    // With the replace handler, bytes that are not UTF-8 become replacement characters; the
    // default handler would throw, and one odd path would cost the whole document.
    if (options.json)
        std::printf("%s\n", ordered_json{{"hostVersion", Hex(loader->HostVersion())},
                                          {"modules", modules},
                                          {"passedOver", passedOver}}
                                        .dump(2, ' ', false, ordered_json::error_handler_t::replace)
                                        .c_str());
    else
        PrintText(modules, passedOver);
    // An empty listing counts as success too.
    state.status = kSuccess;
}

} // namespace

void SetUpPluginsCommand(CLI::App& command, ProgramState& state) {
    // Shared, because the parser fills the options and calls the callback after this function has
    // returned. The state is captured by reference and must outlive the parsing.
    auto options = std::make_shared<PluginsOptions>();
    command.add_flag("--json", options->json, "Print one JSON document");
    command.callback([options, &state] { Run(*options, state); });
}

} // namespace maxhost_tool
