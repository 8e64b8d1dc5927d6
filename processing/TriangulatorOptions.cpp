/*
 * Keeps the two triangulator options in a small binary file in the user folder. Load and Save
 * share the path and the byte layout, so a change to one has to be matched in the other.
 */
#include "processing/TriangulatorOptions.h"

#include <cstdio>
#include <string>

#include "quorvel/sdk/Types.h"
#include "quorvel/sdk/Utils.h"
#include "sdk/LittleEndian.h"
#include "sdk/SafeFileWriter.h"

namespace QuorvelC_SDK_106::TriangulatorOptions {

namespace {

// Raising this needs a matching branch in Load, which tells layouts apart by number.
constexpr uint32 kVersion = 3;

std::string FilePath(const wchar_t* folder) { return Utils::toUTF8(folder) + "DefaultTriangulator_Options.dat"; }

// Reads one option byte; without one the option keeps its value.
void ReadFlag(std::FILE* file, bool& flag) {
    unsigned char byte;
    if (std::fread(&byte, 1, 1, file) == 1) flag = byte != 0;
}

} // namespace

void Load(const wchar_t* folder, bool& useShortestDiagonal, bool& preferDiagonal02) noexcept {
    // Declared outside the try block so that the file is closed after a failure too.
    std::FILE* file = nullptr;
    try {
        file = std::fopen(FilePath(folder).c_str(), "rb");
        if (file == nullptr) return;
        uint32 version = 2;
        unsigned char word[4];
        if (std::fread(word, 1, 4, file) == 4) version = LittleEndian::Load32(word);
        // The order of reads is the order of the bytes: in a version 2 file the byte after the
        // version is already preferDiagonal02.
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
        unsigned char bytes[6];
        // True and false give the bytes 3, 0, 0, 0, 1, 0.
        LittleEndian::Store32(bytes, kVersion);
        bytes[4] = useShortestDiagonal ? 1 : 0;
        bytes[5] = preferDiagonal02 ? 1 : 0;
        SafeFileWriter::WriteWholeFile(FilePath(folder), bytes, sizeof bytes);
    } catch (...) {
    }
}

} // namespace QuorvelC_SDK_106::TriangulatorOptions
