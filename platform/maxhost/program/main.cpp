// maxhost: a command-line stand-in for the modelling host, which loads its
// plug-in modules and scene files and runs the plug-ins as the host would.
#include <CLI/CLI.hpp>

#include "Commands.h"
#include "common/CommandLine.h"
#include "common/RunProgram.h"
#include "max/PluginLoader.h"

#ifndef QUORVEL_VERSION
// Must be a string literal, as it is joined to "maxhost " at compile time.
#define QUORVEL_VERSION "0"
#endif

namespace {

int RunHost(int argc, char** argv) {
    using namespace maxhost_tool;
    // Declared before the parser because the options and the command callbacks refer to it and
    // write into it.
    ProgramState state;
    CLI::App app("A stand-in for the modelling host: loads its plug-ins and scene files and runs them.", "maxhost");
    app.set_version_flag("--version", "maxhost " QUORVEL_VERSION);
    app.add_flag("-q,--quiet", state.quiet, "Show no progress");
    app.add_flag("-v,--verbose", state.verbose, "Also name the plug-in modules passed over as built for another release");
    app.add_option("--plugins", state.plugins, "Plug-in folder (default: $QUORVEL_MAX_PLUGINS, else the installed one)");
    // The check answers an empty string to accept a release and an error text to refuse it; a
    // version of 0 marks a release that is not known.
    app.add_option("--host-version", state.hostVersion, "Host release to emulate")
        ->check([](const std::string& release) {
            return maxhost::HostVersionOfRelease(release) != 0 ? std::string() : "unknown host release " + release;
        });
    app.require_subcommand(1);
    // Lets the program's own options follow the command name, as in "maxhost plugins -v".
    // Subcommands copy this setting when they are created, so it has to come before the loop.
    app.fallthrough();
    for (std::size_t i = 0; i < kCommandCount; ++i)
        kCommands[i].setUp(*app.add_subcommand(kCommands[i].name, kCommands[i].description), state);
    return toolsupport::RunCommandLine(app, argc, argv, state.status);
}

} // namespace

int main(int argc, char** argv) { return toolsupport::RunProgram("maxhost", argc, argv, RunHost); }
