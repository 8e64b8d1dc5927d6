#pragma once

#include <ctime>
#include <string>

// The operating-system lookups that the host services rely on: where the
// running program lives, the user's documents and temporary folders, unique
// temporary files and the local time text of the debug log. Lookups that fail
// answer an empty text; none of them creates a folder.
namespace OperatingSystem {

// Full path of the running executable, or empty.
std::wstring ModuleFileName();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else $HOME/Documents, or
// empty when neither is set. No separator is added.
std::wstring DocumentsFolder();

// $TMPDIR, else "/tmp", ending with '/'.
std::wstring TempPath();

// Creates a new empty file named folder + "Quo" + six unique characters +
// "." + extension in one atomic step, so no existing file is ever replaced.
// On success path holds the name; on failure it is unchanged and nothing
// was created.
bool CreateUniqueFile(const std::string& folder, const std::string& extension, std::string& path);

// The C library's asctime form without its newline, independent of the
// process locale: "Wed Jan 02 02:03:55 1980".
std::string TimeText(const std::tm& t);

// TimeText of the current local time.
std::string LocalTimeText();

} // namespace OperatingSystem
