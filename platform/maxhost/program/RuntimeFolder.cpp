/*
 * Points XDG_RUNTIME_DIR at a per-user folder under the temporary one, and leaves the environment
 * alone when a step fails.
 */
#include "RuntimeFolder.h"

#include <cstdlib>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace maxhost_tool {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string UserName() {
    if (Set("USER")) return std::getenv("USER");
    if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    // Last resort for a user ID without a name entry: ID 1000 gives the folder runtime-1000.
    return std::to_string(::geteuid());
}

} // namespace

void ProvideRuntimeFolder() noexcept {
    try {
        if (Set("XDG_RUNTIME_DIR")) return;
        const std::string folder = std::string(Set("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/runtime-" + UserName();
        ::mkdir(folder.c_str(), 0700); // an existing one is checked below
        struct stat info {};
        // lstat does not follow a symbolic link, so a link fails the directory test. Mode 0755
        // leaves 055 under the mask and is refused; 0700 leaves 0.
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
            (info.st_mode & 077) != 0)
            return;
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    } catch (...) {
    }
}

} // namespace maxhost_tool
