#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ClassDesc.h"
#include "PluginEntry.h"

namespace maxhost {

// The name of the release a LibVersion value belongs to ("2018", "2019"), or
// the value in hexadecimal when it is none of them.
std::string HostReleaseName(ULONG libVersion);

// The LibVersion value of a release name ("2018", "2019"), or 0 for any
// other name.
ULONG HostVersionOfRelease(const std::string& release);

// File name endings of plug-in modules: ".dli" (import), ".dle" (export),
// ".dlu" (utility).
const std::vector<std::string>& PluginModuleSuffixes();

// The plug-in folder: $QUORVEL_MAX_PLUGINS when set and not empty, else the
// install folder (parent of the executable's folder) + the installed plug-in
// folder ("lib/quorvel/max-plugins/" under the prefix). Ends with '/'.
std::string DefaultPluginFolder();

// A class registered from a module.
struct RegisteredClass {
    ClassDesc* desc = nullptr;
    SClass_ID superClass = 0;
    std::vector<std::wstring> extensions;  // for importers and exporters, lower case
    std::string modulePath;
};

// Loads plug-in modules and registers their classes, as the host does at
// start-up. A module is loaded with dlopen; its four entry points must exist,
// LibVersion must equal the host version, LibNumberClasses must be within
// 0 .. 1000 and LibClassDesc(i) non-null for each class. Import and export
// classes (super classes SCENE_IMPORT_CLASS_ID, SCENE_EXPORT_CLASS_ID) are
// registered with the extensions of an object made by Create (and deleted at
// once); a class whose object cannot be made, or has no extension, is
// refused. Any other super class is registered without extensions. A module
// that fails any check (or throws) is reported as "<path>: <reason>" and
// unloaded; loading goes on with the next. A module built for another host
// release is no fault (each release's modules may share a folder): it is
// passed over with a note, not a problem. Modules are unloaded in reverse
// order when the loader is destroyed; class descriptors and objects made
// from them must not outlive it.
class PluginLoader {
public:
    using Reporter = std::function<void(const std::string&)>;

    // `report` receives one line per problem (default: standard error);
    // `note` one line per module passed over (default: nowhere).
    explicit PluginLoader(ULONG hostVersion = kMaxVersion2019, Reporter report = {}, Reporter note = {});
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    ULONG HostVersion() const { return hostVersion_; }

    // Loads one module; true when it was kept.
    bool LoadModule(const std::string& path);
    // Loads every module file (PluginModuleSuffixes) of the folder, in name
    // order; answers how many were kept. A missing folder is reported.
    int LoadFolder(const std::string& folder);

    // Paths of the modules kept, in load order.
    std::vector<std::string> ModulePaths() const;
    const std::vector<RegisteredClass>& Classes() const { return classes_; }
    // The first import / export class for the extension (without the dot,
    // case-insensitive), or null.
    ClassDesc* FindImporter(const std::wstring& extension) const;
    ClassDesc* FindExporter(const std::wstring& extension) const;
    // Problems reported so far.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Modules passed over as built for another release, as noted.
    const std::vector<std::string>& PassedOver() const { return passedOver_; }

private:
    struct Module {
        std::string path;
        void* handle = nullptr;
    };
    void Report(const std::string& line);
    ClassDesc* Find(SClass_ID superClass, const std::wstring& extension) const;

    ULONG hostVersion_;
    Reporter report_;
    Reporter note_;
    std::vector<Module> modules_;
    std::vector<RegisteredClass> classes_;
    std::vector<std::string> problems_;
    std::vector<std::string> passedOver_;
};

} // namespace maxhost
