/*
 * Loads plug-in modules from shared libraries and finds the importer or exporter that handles a
 * file extension. LoadFolder gathers candidate paths and passes each to LoadModule, which opens
 * the library and has Register question its entry points; only a module that passes in full adds
 * its classes to classes_, where Find later looks. A refused module is closed and recorded either
 * as a problem or, if built for another release, as merely passed over. The class descriptors come
 * from the modules, so they are usable only while the loader lives.
 */
#include "max/PluginLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <system_error>

#include "max/SceneExport.h"
#include "max/SceneImport.h"

namespace maxhost {

namespace {

// Upper bound on LibNumberClasses; a count beyond it is taken as a bad answer and refuses the
// module.
constexpr int kMaxClassesPerModule = 1000;

struct Release {
    ULONG libVersion;
    const char* name;
};
constexpr Release kReleases[] = {{kMaxVersion2018, "2018"}, {kMaxVersion2019, "2019"}};

std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Applied both to stored and to sought extensions, which makes the match in Find ignore case:
// "OBJ" finds "obj".
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// The extensions an import or export object answers; empty when it gives
// none or a null one.
template <typename Plugin>
std::vector<std::wstring> Extensions(Plugin& plugin) {
    std::vector<std::wstring> out;
    const int count = plugin.ExtCount();
    if (count < 1 || count > 100) return {};
    for (int n = 0; n < count; ++n) {
        const MCHAR* ext = plugin.Ext(n);
        // One null or empty extension voids the whole list, and Register then refuses the module.
        if (ext == nullptr || *ext == 0) return {};
        out.push_back(Lower(ext));
    }
    return out;
}

template <typename Plugin>
std::vector<std::wstring> ExtensionsOf(ClassDesc& desc) {
    // The result of Create is cast unchecked, so Register selects Plugin by superclass id
    // beforehand. The object is made only to be asked for its extensions and is destroyed on
    // return.
    std::unique_ptr<Plugin> plugin(static_cast<Plugin*>(desc.Create(FALSE)));
    if (!plugin) return {};
    return Extensions(*plugin);
}

// Why a module cannot be kept, or "" with its classes in `classes`;
// `otherRelease` is set when the reason is only that it was built for
// another release of the host.
std::string Register(void* handle, ULONG hostVersion, const std::string& path,
                     std::vector<RegisteredClass>& classes, bool& otherRelease) {
    // The order fixes the indices into `entry` used below: 0 description, 1 class count, 2 class
    // descriptor, 3 version.
    const char* names[] = {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion"};
    void* entry[4];
    for (int i = 0; i < 4; ++i) {
        entry[i] = dlsym(handle, names[i]);
        if (entry[i] == nullptr) return std::string("missing library entry point ") + names[i];
    }
    // The version is compared before the other entry points are called, so a module for another
    // release runs none of those three.
    const ULONG version = reinterpret_cast<LibVersionFn>(entry[3])();
    otherRelease = version != hostVersion;
    if (otherRelease)
        return "built for the " + HostReleaseName(version) + " host (LibVersion " + Hex(version) + "); this host is " +
               HostReleaseName(hostVersion) + " (" + Hex(hostVersion) + "); not loaded";
    if (reinterpret_cast<LibDescriptionFn>(entry[0])() == nullptr) return "LibDescription answered null";
    const int count = reinterpret_cast<LibNumberClassesFn>(entry[1])();
    if (count < 0 || count > kMaxClassesPerModule)
        return "LibNumberClasses answered " + std::to_string(count);
    for (int i = 0; i < count; ++i) {
        ClassDesc* desc = reinterpret_cast<LibClassDescFn>(entry[2])(i);
        if (desc == nullptr) return "LibClassDesc(" + std::to_string(i) + ") answered null";
        RegisteredClass reg;
        reg.desc = desc;
        reg.superClass = desc->SuperClassID();
        reg.modulePath = path;
        if (reg.superClass == SCENE_IMPORT_CLASS_ID) reg.extensions = ExtensionsOf<SceneImport>(*desc);
        if (reg.superClass == SCENE_EXPORT_CLASS_ID) reg.extensions = ExtensionsOf<SceneExport>(*desc);
        // Classes of other kinds are kept without extensions, so Find never matches them.
        if ((reg.superClass == SCENE_IMPORT_CLASS_ID || reg.superClass == SCENE_EXPORT_CLASS_ID) &&
            reg.extensions.empty())
            return "class " + std::to_string(i) + " made no object with a file extension";
        classes.push_back(std::move(reg));
    }
    return std::string();
}

} // namespace

std::string HostReleaseName(ULONG libVersion) {
    for (const Release& r : kReleases)
        if (r.libVersion == libVersion) return r.name;
    // An unknown version is shown in hex, such as 0x00001234.
    return Hex(libVersion);
}

ULONG HostVersionOfRelease(const std::string& release) {
    for (const Release& r : kReleases)
        if (release == r.name) return r.libVersion;
    return 0;
}

const std::vector<std::string>& PluginModuleSuffixes() {
    static const std::vector<std::string> suffixes = {".dli", ".dle", ".dlu"};
    return suffixes;
}

std::string DefaultPluginFolder() {
    const char* env = std::getenv("QUORVEL_MAX_PLUGINS");
    std::string folder;
    if (env != nullptr && *env != 0) {
        folder = env;
    } else {
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        // Goes up two levels from the executable: /opt/app/bin/host leads to /opt/app, to which
        // the plug-in directory is joined. If the link cannot be read, the folder stays empty.
        if (!error) folder = (exe.parent_path().parent_path() / QUORVEL_MAX_PLUGIN_DIR).string();
    }
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

PluginLoader::PluginLoader(ULONG hostVersion, Reporter report, Reporter note)
    : hostVersion_(hostVersion), report_(std::move(report)), note_(std::move(note)) {}

PluginLoader::~PluginLoader() {
    // The descriptors belong to the modules, so they are dropped before the libraries are closed,
    // the latest first.
    classes_.clear();
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) dlclose(it->handle);
}

void PluginLoader::Report(const std::string& line) {
    problems_.push_back(line);
    if (report_)
        report_(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

bool PluginLoader::LoadModule(const std::string& path) {
    // RTLD_NOW makes unresolved functions fail here rather than in a later call; RTLD_LOCAL keeps
    // the modules' equally named entry points out of the global symbol scope.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        Report(path + ": cannot load the module (" + (why != nullptr ? why : "unknown reason") + ")");
        return false;
    }
    std::vector<RegisteredClass> classes;
    std::string problem;
    bool otherRelease = false;
    // An exception from an entry point becomes the reason for refusing this module, so LoadFolder
    // can go on with the others.
    try {
        problem = Register(handle, hostVersion_, path, classes, otherRelease);
    } catch (const std::exception& e) {
        problem = std::string("an entry point raised an error: ") + e.what();
    } catch (...) {
        problem = "an entry point raised an error";
    }
    if (!problem.empty()) {
        if (otherRelease) {
            passedOver_.push_back(path + ": " + problem);
            if (note_) note_(passedOver_.back());
        } else {
            Report(path + ": " + problem);
        }
        // Closed only after the catch blocks have ended, since an exception object may depend on
        // code in the module.
        dlclose(handle);
        return false;
    }
    modules_.push_back(Module{path, handle});
    classes_.insert(classes_.end(), classes.begin(), classes.end());
    return true;
}

int PluginLoader::LoadFolder(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> paths;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string ext = it->path().extension().string();
        const auto& suffixes = PluginModuleSuffixes();
        if (it->is_regular_file() && std::find(suffixes.begin(), suffixes.end(), ext) != suffixes.end())
            paths.push_back(it->path().string());
    }
    if (error) {
        Report(folder + ": cannot read the plug-in folder (" + error.message() + ")");
        return 0;
    }
    // Directory order is unspecified; sorting makes the load order repeatable, and with it the
    // class that Find picks when two modules handle one extension.
    std::sort(paths.begin(), paths.end());
    int kept = 0;
    for (const std::string& path : paths) kept += LoadModule(path) ? 1 : 0;
    return kept;
}

std::vector<std::string> PluginLoader::ModulePaths() const {
    std::vector<std::string> paths;
    for (const Module& m : modules_) paths.push_back(m.path);
    return paths;
}

// The first match in load order wins; apart from case, the extension must be spelled as the
// plug-in's Ext gives it.
ClassDesc* PluginLoader::Find(SClass_ID superClass, const std::wstring& extension) const {
    const std::wstring wanted = Lower(extension);
    for (const RegisteredClass& c : classes_)
        if (c.superClass == superClass && std::find(c.extensions.begin(), c.extensions.end(), wanted) != c.extensions.end())
            return c.desc;
    return nullptr;
}

ClassDesc* PluginLoader::FindImporter(const std::wstring& extension) const {
    return Find(SCENE_IMPORT_CLASS_ID, extension);
}

ClassDesc* PluginLoader::FindExporter(const std::wstring& extension) const {
    return Find(SCENE_EXPORT_CLASS_ID, extension);
}

} // namespace maxhost
