#pragma once

namespace CLI {
class App; // the command-line parser (CLI11); its users include it
} // namespace CLI

namespace sbm_tool {

// What the commands share: the global options and the exit status that the
// command which ran leaves.
struct ToolState {
    bool quiet = false;
    int status = 0;
};

// Each adds one subcommand; its callback does the work and sets state.status.
void AddInfoCommand(CLI::App& app, ToolState& state);
void AddGenerateCommand(CLI::App& app, ToolState& state);
void AddProcessCommand(CLI::App& app, ToolState& state);
void AddConvertCommand(CLI::App& app, ToolState& state);

} // namespace sbm_tool
