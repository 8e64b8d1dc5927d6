#pragma once

#include <string>
#include <string_view>

namespace sbm_tool {

// Text from files or the command line made safe to print on a terminal, so
// that a name can neither forge lines nor send the terminal commands:
// backslash becomes \\, tab, line feed and carriage return \t, \n and \r,
// and every other byte of a control character (C0, DEL, C1) or of a sequence
// that is not UTF-8 becomes \xhh (two lower-case hex digits). Everything
// else, including non-ASCII text, is kept as it is.
std::string TerminalText(std::string_view text);

} // namespace sbm_tool
