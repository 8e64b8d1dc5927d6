// maxhost: a command-line stand-in for the modelling host, which loads its
// plug-in modules and scene files and runs the plug-ins as the host would.
#include <exception>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "Messages.h"
#include "max/PluginLoader.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0"
#endif

int main(int argc, char** argv) {
    using namespace maxhost_tool;
    try {
        ProgramState state;
        CLI::App app("A stand-in for the modelling host: loads its plug-ins and scene files and runs them.", "maxhost");
        app.set_version_flag("--version", "maxhost " QUORVEL_VERSION);
        app.add_flag("-q,--quiet", state.quiet, "Show no progress");
        app.add_option("--plugins", state.plugins,
                       "Plug-in folder (default: $QUORVEL_MAX_PLUGINS, else the installed one)");
        app.add_option("--host-version", state.hostVersion, "Host release to emulate")
            ->check([](const std::string& release) {
                return maxhost::HostVersionOfRelease(release) != 0 ? std::string() : "unknown host release " + release;
            });
        app.require_subcommand(1);
        app.fallthrough();
        for (std::size_t i = 0; i < kCommandCount; ++i)
            kCommands[i].setUp(*app.add_subcommand(kCommands[i].name, kCommands[i].description), state);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            const int code = app.exit(e);
            return code == 0 ? kSuccess : kBadUsage;
        }
        return state.status;
    } catch (const std::exception& e) {
        PrintError(e.what());
    } catch (...) {
        PrintError("unexpected failure");
    }
    return kFailure;
}
