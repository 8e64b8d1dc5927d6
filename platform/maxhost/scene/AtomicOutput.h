#pragma once

#include <functional>
#include <string>

namespace maxscene {

// Writes a file and its side files (those a format writes next to it, named
// after it) in a fresh folder beside `path`, then renames each into place,
// the file itself last, and removes the folder. `write` gets the path to
// write to and answers "" or the error text; on an error nothing is renamed
// and everything written is removed. Answers "" or the error text.
std::string WriteAtomically(const std::string& path, const std::function<std::string(const std::string&)>& write);

} // namespace maxscene
