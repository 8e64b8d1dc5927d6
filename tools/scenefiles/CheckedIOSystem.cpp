#include "CheckedIOSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <system_error>

#include <assimp/IOStream.hpp>

namespace scenefiles {

namespace fs = std::filesystem;

namespace {

// A stdio file that remembers the first error of a write, flush or close.
// Some of Assimp's writers delete their streams instead of handing them to
// Close, so the stream reports its own failures.
class FileStream final : public Assimp::IOStream {
public:
    FileStream(std::FILE* file, bool writing, std::function<void(int)> report)
        : file(file), writing(writing), report(std::move(report)) {}
    ~FileStream() override {
        if (file != nullptr) Finish();
    }

    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
        return size == 0 || count == 0 ? 0 : std::fread(buffer, size, count, file);
    }
    std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
        if (size == 0 || count == 0) return 0;
        const std::size_t written = std::fwrite(buffer, size, count, file);
        if (written != count) Note();
        return written;
    }
    aiReturn Seek(std::size_t offset, aiOrigin origin) override {
        const int whence = origin == aiOrigin_SET ? SEEK_SET : origin == aiOrigin_CUR ? SEEK_CUR : SEEK_END;
        return std::fseek(file, static_cast<long>(offset), whence) == 0 ? aiReturn_SUCCESS : aiReturn_FAILURE;
    }
    std::size_t Tell() const override {
        const long at = std::ftell(file);
        return at < 0 ? 0 : static_cast<std::size_t>(at);
    }
    std::size_t FileSize() const override {
        struct stat info {};
        if (std::fflush(file) != 0 || ::fstat(::fileno(file), &info) != 0) return 0;
        return static_cast<std::size_t>(info.st_size);
    }
    void Flush() override {
        if (std::fflush(file) != 0) Note();
    }

    // Closes the file and reports the first error of a file written.
    void Finish() {
        if (std::fflush(file) != 0) Note();
        if (std::fclose(file) != 0) Note();
        file = nullptr;
        if (writing && error != 0) report(error);
    }

private:
    void Note() {
        if (error == 0) error = errno != 0 ? errno : EIO;
    }

    std::FILE* file;
    bool writing;
    std::function<void(int)> report;
    int error = 0;
};

bool Writes(const char* mode) { return mode != nullptr && (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr); }

} // namespace

CheckedIOSystem::CheckedIOSystem(std::string folder, std::string main) {
    std::error_code ignored;
    this->folder = fs::weakly_canonical(folder.empty() ? fs::path(".") : fs::path(folder), ignored).string();
    this->main = main.empty() ? std::string() : fs::weakly_canonical(main, ignored).string();
}

CheckedIOSystem::~CheckedIOSystem() = default;

std::string CheckedIOSystem::Allowed(const std::string& path) const {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error) return "";
    if (!main.empty() && resolved == fs::path(main)) return resolved.string();
    // Inside: the folder is a leading run of whole components.
    const fs::path base(folder);
    auto b = base.begin(), r = resolved.begin();
    for (; b != base.end(); ++b, ++r)
        if (r == resolved.end() || *r != *b) return "";
    return r == resolved.end() ? "" : resolved.string();
}

void CheckedIOSystem::Fail(const std::string& text) {
    if (failure.empty()) failure = text;
}

bool CheckedIOSystem::Exists(const char* file) const {
    if (file == nullptr) return false;
    const std::string resolved = Allowed(file);
    struct stat info {};
    return !resolved.empty() && ::stat(resolved.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Assimp::IOStream* CheckedIOSystem::Open(const char* file, const char* mode) {
    if (file == nullptr) return nullptr;
    const std::string name = file;
    const std::string resolved = Allowed(name);
    if (resolved.empty()) {
        Fail(name + " lies outside the folder of the file");
        return nullptr;
    }
    const bool writing = Writes(mode);
    // Opening a pipe for reading would wait for a writer: open without
    // waiting, look at what it is, and only then read.
    const int fd = writing ? ::open(resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666)
                           : ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing companion is for the format's reader to judge; say why
        // anything else failed.
        if (writing || errno != ENOENT) Fail(name + ": " + std::strerror(errno));
        if (writing) writeFailed = true;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(name + ": not a regular file");
        if (writing) writeFailed = true;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, writing ? "wb" : "rb");
    if (stream == nullptr) {
        Fail(name + ": " + std::strerror(errno));
        ::close(fd);
        if (writing) writeFailed = true;
        return nullptr;
    }
    return new FileStream(stream, writing, [this](int error) {
        Fail(std::strerror(error));
        writeFailed = true;
    });
}

void CheckedIOSystem::Close(Assimp::IOStream* file) {
    delete file; // a FileStream: it reports what failed as it closes
}

} // namespace scenefiles
