#include "sbm/SbmFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvel/sbm/Translations.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

namespace {

// The folder part of a path, with its trailing '/', or "" for the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a file that did not exist before in folder and returns its
// descriptor, or -1 with errno set. The mode is subject to the umask, as for
// any newly created file.
int CreateUniqueFile(const std::string& folder, std::string& created) {
    static unsigned counter = 0;
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const unsigned long long tag = (seed * 6364136223846793005ull) ^
                                       (static_cast<unsigned long long>(getpid()) << 20) ^
                                       (++counter * 0x9E3779B97F4A7C15ull);
        char name[32];
        std::snprintf(name, sizeof name, ".sbm-%012llx.tmp", tag & 0xFFFFFFFFFFFFull);
        created = folder + name;
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

SbmFile::~SbmFile() { Abandon(); }

void SbmFile::Abandon() noexcept {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    temporaryPath.clear();
    buffer.reset();
}

void SbmFile::ThrowCannotAccess() const { throw Exception(table->CannotAccessFile + L" " + path); }

void SbmFile::ThrowReadWriteError() const { throw Exception(table->ReadWriteError + L" " + path); }

void SbmFile::InstallBuffer() {
    buffer = std::make_unique<unsigned char[]>(kBufferSize);
    pending = 0;
    if (writing)
        std::setvbuf(stream, nullptr, _IONBF, 0);
    else
        std::setvbuf(stream, reinterpret_cast<char*>(buffer.get()), _IOFBF, kBufferSize);
}

void SbmFile::Flush() {
    const std::size_t n = pending;
    pending = 0;
    if (n > 0 && std::fwrite(buffer.get(), 1, n, stream) != n) ThrowReadWriteError();
}

std::string SbmFile::Begin(const wchar_t* fileName, IHost* hostServices, Translations* messages, bool forWriting) {
    Abandon();
    host = hostServices;
    table = messages;
    writing = forWriting;
    path = fileName != nullptr ? fileName : L"";
    position = size = 0;
    try {
        return Utils::toUTF8(path.c_str());
    } catch (...) {
        ThrowCannotAccess();
    }
}

void SbmFile::OpenForReading(const wchar_t* fileName, IHost* hostServices, Translations* messages) {
    const std::string narrow = Begin(fileName, hostServices, messages, false);
    stream = std::fopen(narrow.c_str(), "rb");
    if (stream == nullptr) ThrowCannotAccess();
    InstallBuffer();
    struct stat info {};
    if (::fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode)) size = static_cast<uint64>(info.st_size);
}

void SbmFile::OpenForWriting(const wchar_t* fileName, IHost* hostServices, Translations* messages) {
    targetPath = Begin(fileName, hostServices, messages, true);
    if (targetPath.empty()) ThrowCannotAccess();

    struct stat existing {};
    const bool exists = ::stat(targetPath.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // Nothing on disk to protect: write straight into it, as always.
        stream = std::fopen(targetPath.c_str(), "wb");
        if (stream == nullptr) ThrowCannotAccess();
        InstallBuffer();
        return;
    }
    if (exists) {
        // Replace the file a link points to, not the link; and refuse a file
        // that could not be opened for writing, as writing in place would.
        char resolved[PATH_MAX];
        if (::realpath(targetPath.c_str(), resolved) != nullptr) targetPath = resolved;
        const int probe = ::open(targetPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) ThrowCannotAccess();
        ::close(probe);
    }

    const int fd = CreateUniqueFile(FolderOf(targetPath), temporaryPath);
    if (fd < 0) {
        temporaryPath.clear();
        ThrowCannotAccess();
    }
    if (exists) ::fchmod(fd, existing.st_mode & 07777);
    stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
        Abandon();
        ThrowCannotAccess();
    }
    InstallBuffer();
}

void SbmFile::Read(void* destination, std::size_t n) {
    if (n == 0) return;
    if (stream == nullptr || std::fread(destination, 1, n, stream) != n) ThrowReadWriteError();
    position += n;
}

void SbmFile::Write(const void* source, std::size_t n) {
    if (n == 0) return;
    if (stream == nullptr) ThrowReadWriteError();
    if (pending + n <= kBufferSize) {
        std::memcpy(buffer.get() + pending, source, n);
        pending += n;
        return;
    }
    Flush();
    if (n < kBufferSize) {
        std::memcpy(buffer.get(), source, n);
        pending = n;
    } else if (std::fwrite(source, 1, n, stream) != n) {
        ThrowReadWriteError();
    }
}

unsigned char* SbmFile::WriteSpace(std::size_t n) {
    if (stream == nullptr || n > kBufferSize) ThrowReadWriteError();
    if (pending + n > kBufferSize) Flush();
    return buffer.get() + pending;
}

uint32 SbmFile::ReadUInt32() {
    unsigned char bytes[4];
    Read(bytes, 4);
    return uint32(bytes[0]) | (uint32(bytes[1]) << 8) | (uint32(bytes[2]) << 16) | (uint32(bytes[3]) << 24);
}

void SbmFile::WriteUInt32(uint32 value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Write(bytes, 4);
}

void SbmFile::SkipArray(std::size_t elementSize) {
    const uint64 bytes = uint64(ReadUInt32()) * uint64(elementSize);
    if (bytes == 0) return;
    // A seek past the end would succeed; a section the file cannot hold is a
    // truncated file, whether it is read or passed over.
    if (bytes > BytesLeft()) ThrowReadWriteError();
    if (std::fseek(stream, static_cast<long>(bytes), SEEK_CUR) != 0) ThrowReadWriteError();
    position += bytes;
}

uint64 SbmFile::BytesLeft() const noexcept { return position < size ? size - position : 0; }

void SbmFile::Close() {
    if (stream == nullptr) {
        Abandon();
        return;
    }
    if (writing) {
        try {
            Flush();
        } catch (...) {
            Abandon();
            throw;
        }
    }
    std::FILE* closing = stream;
    stream = nullptr;
    const bool clean = !writing || (std::fflush(closing) == 0 && !std::ferror(closing));
    const bool closed = std::fclose(closing) == 0;
    buffer.reset();
    if (!writing) return;
    if (!clean || !closed) {
        Abandon();
        ThrowReadWriteError();
    }
    if (!temporaryPath.empty()) {
        if (std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
            Abandon();
            ThrowReadWriteError();
        }
        temporaryPath.clear();
    }
}

} // namespace MeshImporterExporter_sbm
