#pragma once

#include <memory>

#include "Commands.h"
#include "max/PluginLoader.h"

namespace maxhost_tool {

// The plug-ins of the folder the options name (--plugins, else the default
// folder), loaded for the host release chosen; problems go to standard error.
std::unique_ptr<maxhost::PluginLoader> LoadPlugins(const ProgramState& state);

} // namespace maxhost_tool
