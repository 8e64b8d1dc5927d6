#include "common/Messages.h"

#include <cstdio>

namespace sbm_tool {

void PrintError(const std::string& text) { std::fprintf(stderr, "sbm: %s\n", text.c_str()); }

void PrintWarning(const std::string& text) { std::fprintf(stderr, "sbm: warning: %s\n", text.c_str()); }

} // namespace sbm_tool
