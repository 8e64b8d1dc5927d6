#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace QuorvelC_SDK_106::UniqueFile {

// The one way this library finds a name nobody uses: folder + prefix + six
// letters or digits + suffix, tried until attempt(path) answers something
// other than EEXIST (at most 100 names). attempt returns 0 on success or an
// errno value; the last answer is returned, and path holds the last name tried.
int TryNames(const std::string& folder, const std::string& prefix, const std::string& suffix, std::string& path,
             const std::function<int(const std::string&)>& attempt);

// Creates a file that did not exist before (O_CREAT | O_EXCL) and returns its
// descriptor, or -1 with errno set. mode is subject to the umask.
int Create(const std::string& folder, const std::string& prefix, const std::string& suffix, mode_t mode,
           std::string& created);

} // namespace QuorvelC_SDK_106::UniqueFile
