/*
 * Replaces a file's content with the given bytes and reports the first error found.
 */
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scenefiles {

std::string WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    errno = 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    // The file is closed even after a failed write, and a close error never replaces an earlier
    // one.
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error == 0 ? "" : std::strerror(error);
}

} // namespace scenefiles
