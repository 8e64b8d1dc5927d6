#include "processing/TriangulatorOptions.h"

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "quorvel/sdk/Types.h"
#include "quorvel/sdk/Utils.h"

namespace QuorvelC_SDK_106::TriangulatorOptions {

namespace {

constexpr uint32 kVersion = 3;

std::string FilePath(const wchar_t* folder) { return Utils::toUTF8(folder) + "DefaultTriangulator_Options.dat"; }

// Reads one option byte; without one the option keeps its value.
void ReadFlag(std::FILE* file, bool& flag) {
    unsigned char byte;
    if (std::fread(&byte, 1, 1, file) == 1) flag = byte != 0;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size != 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace

void Load(const wchar_t* folder, bool& useShortestDiagonal, bool& preferDiagonal02) noexcept {
    std::FILE* file = nullptr;
    try {
        file = std::fopen(FilePath(folder).c_str(), "rb");
        if (file == nullptr) return;
        uint32 version = 2;
        unsigned char word[4];
        if (std::fread(word, 1, 4, file) == 4)
            version = uint32(word[0]) | uint32(word[1]) << 8 | uint32(word[2]) << 16 | uint32(word[3]) << 24;
        if (version >= 3) ReadFlag(file, useShortestDiagonal);
        ReadFlag(file, preferDiagonal02);
    } catch (...) {
        useShortestDiagonal = preferDiagonal02 = true;
    }
    if (file != nullptr) std::fclose(file);
}

void Save(const wchar_t* folder, bool useShortestDiagonal, bool preferDiagonal02) noexcept {
    // Without a user folder there is nowhere to keep the file.
    if (folder == nullptr || *folder == L'\0') return;
    try {
        const std::string path = FilePath(folder);
        std::string temporary = path + ".XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) return;
        const unsigned char bytes[6] = {kVersion & 0xFF,
                                        (kVersion >> 8) & 0xFF,
                                        (kVersion >> 16) & 0xFF,
                                        (kVersion >> 24) & 0xFF,
                                        static_cast<unsigned char>(useShortestDiagonal ? 1 : 0),
                                        static_cast<unsigned char>(preferDiagonal02 ? 1 : 0)};
        bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes, sizeof bytes);
        ok = ::close(fd) == 0 && ok;
        if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
    } catch (...) {
    }
}

} // namespace QuorvelC_SDK_106::TriangulatorOptions
