/*
 * Builds a plug-in loader for the chosen host release and fills it from one folder before handing
 * it to the caller.
 */
#include "PluginHost.h"

#include "common/Messages.h"

namespace maxhost_tool {

std::unique_ptr<maxhost::PluginLoader> LoadPlugins(const ProgramState& state) {
    // Stays an empty function unless --verbose is given; the error reporter is passed in both
    // cases.
    maxhost::PluginLoader::Reporter note;
    if (state.verbose) note = [](const std::string& line) { PrintError(line); };
    auto loader = std::make_unique<maxhost::PluginLoader>(maxhost::HostVersionOfRelease(state.hostVersion),
                                                          [](const std::string& line) { PrintError(line); }, note);
    std::string folder = state.plugins.empty() ? maxhost::DefaultPluginFolder() : state.plugins;
    if (folder.back() != '/') folder += '/';
    loader->LoadFolder(folder);
    return loader;
}

} // namespace maxhost_tool
