#include "common/Messages.h"

#include <cstdio>

#include "common/TerminalText.h"

namespace sbm_tool {

void PrintError(const std::string& text) { std::fprintf(stderr, "sbm: %s\n", TerminalText(text).c_str()); }

void PrintWarning(const std::string& text) { std::fprintf(stderr, "sbm: warning: %s\n", TerminalText(text).c_str()); }

} // namespace sbm_tool
