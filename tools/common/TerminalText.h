#pragma once

#include <string>
#include <string_view>

namespace toolsupport {

// Text from files or the command line made safe to print on a terminal, so
// that a name can neither forge lines nor send the terminal commands:
// backslash becomes \\, tab, line feed and carriage return \t, \n and \r,
// and every other byte of a control character (C0, DEL, C1) or of a sequence
// that is not UTF-8 becomes \xhh (two lower-case hex digits). Everything
// else, including non-ASCII text, is kept as it is.
std::string TerminalText(std::string_view text);

// Text of several lines (a log, a message box) in the same form line by
// line: each line feed ends a line and is kept, every other byte is as
// TerminalText makes it (a carriage return included).
std::string TerminalLines(std::string_view text);

} // namespace toolsupport
