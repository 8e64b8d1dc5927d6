#pragma once

// Runs the built sbm tool (ProgramRun.h).

#include "ProgramRun.h"

namespace tooltest {

inline ToolRun RunTool(const std::vector<std::string>& arguments, const ToolSetup& setup = {}) {
    return RunProgram(SBM_TOOL_PATH, arguments, setup);
}

} // namespace tooltest
