// The sbm command-line tool: describe, generate and process SBM files.
#include <CLI/CLI.hpp>

#include "commands/Commands.h"
#include "common/CommandLine.h"
#include "common/Messages.h"
#include "common/RunProgram.h"

#ifndef QUORVEL_VERSION
// Must be a string literal, because it is joined to "sbm " at compile time.
#define QUORVEL_VERSION "0"
#endif

namespace {

int RunTool(int argc, char** argv) {
    using namespace sbm_tool;
    using namespace toolsupport;
    // Declared before app because the quiet flag is bound to its member and written during
    // parsing.
    ToolState state;
    CLI::App app("Describe, generate and process SBM (simply binary mesh) files.", "sbm");
    app.set_version_flag("--version", "sbm " QUORVEL_VERSION);
    app.add_flag("-q,--quiet", state.quiet, "Show no progress");
    app.require_subcommand(1);
    // Lets -q also follow the subcommand's name. Subcommands inherit this setting when they are
    // created, so it precedes the Add calls.
    app.fallthrough();
    AddInfoCommand(app, state);
    AddGenerateCommand(app, state);
    AddProcessCommand(app, state);
    AddConvertCommand(app, state);
    return toolsupport::RunCommandLine(app, argc, argv, state.status);
}

} // namespace

int main(int argc, char** argv) { return toolsupport::RunProgram("sbm", argc, argv, RunTool); }
