#include "sdk/SafeFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/UniqueFile.h"

namespace QuorvelC_SDK_106 {

namespace {

// The folder part of a path, with its trailing '/', or "" for the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// New files are named ".<target name>-XXXXXX.tmp" beside the target.
std::string TemporaryPrefix(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    std::string prefix(1, '.');
    prefix.append(target, slash == std::string::npos ? 0 : slash + 1);
    prefix.push_back('-');
    return prefix;
}

// Errors by which open reports that the folder's file system (or the kernel)
// cannot make unnamed files.
bool UnnamedUnsupported(int error) noexcept { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

} // namespace

bool SafeFileWriter::Open(const std::string& targetPath) {
    Abandon();
    if (targetPath.empty()) return false;
    target = targetPath;

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // Nothing on disk to protect: write straight into it.
        stream = std::fopen(target.c_str(), "wb");
        inPlace = stream != nullptr;
        return inPlace;
    }
    if (exists) {
        // Replace the file a link points to, not the link; and refuse a file
        // that could not be opened for writing, as writing in place would.
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr) target = resolved;
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return false;
        ::close(probe);
    }
    if (!OpenReplacement(FolderOf(target), exists, existing.st_mode & 07777)) {
        Abandon();
        return false;
    }
    return true;
}

bool SafeFileWriter::OpenReplacement(const std::string& folder, bool keepMode, unsigned mode) {
    int fd = -1;
    if (form == Form::Best) {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && !UnnamedUnsupported(errno)) return false;
        unnamed = fd >= 0;
    }
    if (fd < 0) {
        fd = UniqueFile::Create(folder, TemporaryPrefix(target), ".tmp", 0666, named);
        if (fd < 0) {
            named.clear();
            return false;
        }
    }
    if (keepMode) ::fchmod(fd, mode);
    stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        return false;
    }
    return true;
}

bool SafeFileWriter::Commit() noexcept {
    if (stream == nullptr) return false;
    try {
        return Finish();
    } catch (...) { // no memory for a name: nothing has replaced the target
        Abandon();
        return false;
    }
}

bool SafeFileWriter::Finish() {
    std::FILE* closing = stream;
    const bool flushed = std::fflush(closing) == 0 && !std::ferror(closing);
    if (flushed && unnamed) {
        // Linked in only now that every byte is out.
        const std::string self = "/proc/self/fd/" + std::to_string(::fileno(closing));
        const int linked = UniqueFile::TryNames(FolderOf(target), TemporaryPrefix(target), ".tmp", named,
                                                [&](const std::string& path) {
                                                    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(),
                                                                    AT_SYMLINK_FOLLOW) == 0
                                                               ? 0
                                                               : errno;
                                                });
        unnamed = false;
        if (linked != 0) {
            named.clear();
            Abandon();
            return false;
        }
    }
    stream = nullptr;
    const bool closed = std::fclose(closing) == 0;
    if (!flushed || !closed) {
        Abandon();
        return false;
    }
    if (inPlace) {
        inPlace = false;
        return true;
    }
    if (std::rename(named.c_str(), target.c_str()) != 0) {
        Abandon();
        return false;
    }
    named.clear();
    return true;
}

void SafeFileWriter::Abandon() noexcept {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
    if (!named.empty()) ::unlink(named.c_str());
    named.clear();
    unnamed = inPlace = false;
}

bool SafeFileWriter::WriteWholeFile(const std::string& targetPath, const void* bytes, std::size_t size) noexcept {
    try {
        SafeFileWriter writer;
        if (!writer.Open(targetPath)) return false;
        if (size != 0 && std::fwrite(bytes, 1, size, writer.Stream()) != size) return false;
        return writer.Commit();
    } catch (...) {
        return false;
    }
}

} // namespace QuorvelC_SDK_106
