#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "common/Messages.h"

namespace maxhost_tool {

// The messages, exit statuses, stop requests and terminal output of both
// command-line programs.
using namespace toolsupport;

// The program's global options and the status the command that ran leaves.
struct ProgramState {
    bool quiet = false;
    bool verbose = false;             // also say which modules were passed over
    std::string plugins;              // plug-in folder; empty: the default one
    std::string hostVersion = "2019"; // the release the host emulates
    int status = kSuccess;
};

// One command: its name, its one-line description and the function that
// adds its options and its callback (which sets state.status) to `command`.
struct CommandRow {
    const char* name;
    const char* description;
    void (*setUp)(CLI::App& command, ProgramState& state);
};

// Every command, in the order --help lists them (CommandTable.cpp).
extern const CommandRow kCommands[];
extern const std::size_t kCommandCount;

void SetUpPluginsCommand(CLI::App& command, ProgramState& state);
void SetUpSceneCommand(CLI::App& command, ProgramState& state);
void SetUpImportCommand(CLI::App& command, ProgramState& state);
void SetUpExportCommand(CLI::App& command, ProgramState& state);

} // namespace maxhost_tool
