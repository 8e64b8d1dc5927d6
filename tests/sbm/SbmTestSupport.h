#pragma once

// Shared pieces of the SBM tests: a byte builder for hand-made files, a
// scratch folder, and import/export calls that return the error text.
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ProgressLog.h"
#include "ScratchFolder.h"
#include "TestHosts.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/sbm.h"

namespace sbm_test {

using namespace QuorvelC_SDK_106;
using namespace MeshImporterExporter_sbm;
using QuorvelTest::ScratchFolder;

// Little-endian file contents, built field by field.
struct Bytes {
    std::vector<unsigned char> data;

    Bytes& U8(unsigned v) {
        data.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Bytes& U32(uint32 v) {
        for (int k = 0; k < 4; ++k) data.push_back(static_cast<unsigned char>(v >> (8 * k)));
        return *this;
    }
    Bytes& F32(float f) { return U32(std::bit_cast<uint32>(f)); }
    Bytes& Text(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header(unsigned major, unsigned minor, uint32 meshes) {
        return U8(0x53).U8(0x42).U8(0x4D).U8(0x1A).U8(major).U8(minor).U32(meshes);
    }
    std::size_t size() const { return data.size(); }
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::wstring Wide(const std::string& s) { return Utils::toUNICODE(s.c_str()); }

// Records every report and answers false: the SBM plug-ins must not stop when asked to.
struct RecordingProgress final : QuorvelTest::ProgressLog {
    RecordingProgress() : ProgressLog(0) {}
};

} // namespace sbm_test
