/*
 * Turns the sections of an SBM mesh record into mesh storage. A section opens with a 32-bit
 * element count, which is tested against the bytes left before the channel is resized and filled.
 * Vertex words land directly in the mesh and are put into host order there, while both kinds of
 * face are unpacked from one scratch buffer. Nothing here identifies a section in the file, so
 * calls must follow the order in which the sections are stored. Failures leave as exceptions and
 * can leave a mesh partly filled.
 */
#include "sbm/SectionReader.h"

#include <bit>
#include <cstring>

#include "quorvel/sbm/Translations.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"
#include "sdk/FaceIndexCheck.h"
#include "sdk/LittleEndian.h"
#include "sbm/OcclusionColor.h"
#include "sbm/SbmFile.h"
#include "sbm/SbmLayout.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

namespace {

// Faces and cage faces change shape between file and memory; they pass
// through a buffer of this many bytes, small enough to stay in cache.
constexpr std::size_t kScratchSize = 252 * 1024; // a multiple of 12 and 84

} // namespace

SectionReader::SectionReader(SbmFile& file, const Translations& table) : file(file), table(table) {}

uint32 SectionReader::ReadCount(std::size_t fileElementSize) {
    const uint32 count = file.ReadUInt32();
    // The product is formed in 64 bits: 357913942 faces of 12 bytes would wrap to 8 bytes in 32
    // bits and pass the test.
    if (uint64(count) * fileElementSize > file.BytesLeft()) file.ThrowReadWriteError();
    return count;
}

void SectionReader::Require(bool resized) const {
    if (!resized) throw Exception(table.CannotCreatePolyMesh);
}

unsigned char* SectionReader::Scratch() {
    // Allocated for the first non-empty face or cage list and reused by later ones; each chunk
    // read overwrites the last.
    if (!scratch) scratch = std::make_unique<unsigned char[]>(kScratchSize);
    return scratch.get();
}

void SectionReader::ReadWords(void* destination, std::size_t count) {
    file.Read(destination, count * 4);
    LittleEndian::FileToHostInPlace(destination, count);
}

void SectionReader::ReadName(IPolyMesh& mesh) {
    const uint32 length = ReadCount(1);
    std::wstring name;
    if (length > 0) {
        std::string bytes(std::size_t(length) + 1, '\0');
        file.Read(bytes.data(), length);
        name = Utils::toUNICODE(bytes.c_str());
    }
    // The name is empty for a stored length of zero and also for text whose first byte is zero.
    mesh.SetName(name.empty() ? L"Default" : name.c_str());
}

void SectionReader::ReadSection(IPolyMesh& mesh, const MeshChannels::Channel& channel) {
    switch (channel.role) {
    case MeshChannels::Role::Vertex: {
        // Floats and colours alike: whole 32-bit words, straight into the storage.
        const uint32 count = ReadCount(channel.sbmSize);
        Require(channel.resize(mesh, count));
        // The count becomes words, so ten 12-byte elements are read as 30. The check above used
        // sbmSize, so it covers this read only while sbmSize equals elementSize for vertex rows.
        if (count > 0) ReadWords(channel.write(mesh), std::size_t(count) * (channel.elementSize / 4));
        return;
    }
    case MeshChannels::Role::Faces:
        ReadFaces(mesh, channel);
        return;
    case MeshChannels::Role::Cage:
        ReadCageFaces(mesh);
        return;
    }
}

void SectionReader::ReadAmbientOcclusion(IPolyMesh& mesh) {
    const uint32 count = ReadCount(sizeof(float));
    Require(mesh.ResizeVertexColors(count));
    if (count == 0) return;
    uint32* colors = mesh.GetVertexColors();
    // The raw floats are parked in the colour words themselves, then each is reinterpreted and
    // overwritten by its colour, which saves a second buffer.
    ReadWords(colors, count);
    for (uint32 i = 0; i < count; ++i)
        colors[i] = OcclusionColor(std::bit_cast<float>(colors[i]));
}

void SectionReader::ReadFaces(IPolyMesh& mesh, const MeshChannels::Channel& channel) {
    const uint32 count = ReadCount(kFileFaceSize);
    Require(channel.resize(mesh, count));
    if (count == 0) return;
    auto* faces = static_cast<IPolyMesh::Face*>(channel.write(mesh));
    unsigned char* chunk = Scratch();
    // 21504 faces fit in a chunk. The buffer size is a multiple of the face size, so no face
    // straddles two reads.
    constexpr uint32 kPerChunk = kScratchSize / kFileFaceSize;
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerChunk ? count - first : kPerChunk;
        file.Read(chunk, std::size_t(n) * kFileFaceSize);
        const unsigned char* p = chunk;
        uint32 high = 0;
        for (uint32 i = 0; i < n; ++i, p += kFileFaceSize) {
            // Each index moves up past the flag bit; every flag is clear.
            const uint32 a = LittleEndian::Load32(p), b = LittleEndian::Load32(p + 4), c = LittleEndian::Load32(p + 8);
            // Collects the bits of every index in the chunk, so one test after the loop finds a
            // set bit 31 without a branch per face.
            high |= a | b | c;
            uint32* corners = faces[first + i].corners;
            // File index 5 is stored as 10, leaving bit 0 of the first word clear to mark a
            // triangle.
            corners[0] = a << 1;
            corners[1] = b << 1;
            corners[2] = c << 1;
            corners[3] = 0;
        }
        // The shift has already dropped bit 31 from the stored faces, so the culprit is looked up
        // in the chunk, which still has the file's values. This must come before the next read
        // replaces them.
        if ((high >> 31) != 0) RefuseUnstorableIndex(mesh, channel, chunk, n, first);
        first += n;
    }
}

void SectionReader::RefuseUnstorableIndex(const IPolyMesh& mesh, const MeshChannels::Channel& channel,
                                          const unsigned char* chunk, uint32 count, uint32 first) {
    for (uint32 i = 0; i < count; ++i)
        for (unsigned k = 0; k < 3; ++k) {
            const uint32 index = LittleEndian::Load32(chunk + std::size_t(i) * kFileFaceSize + 4 * k);
            // Adding first gives the position in the whole list: face 5 of the second chunk is
            // reported as 21509.
            if ((index >> 31) != 0) FaceIndexCheck::ThrowUnstorableIndex(mesh, channel.label, first + i, k, index);
        }
}

void SectionReader::ReadCageFaces(IPolyMesh& mesh) {
    const uint32 count = ReadCount(kFileCageFaceSize);
    Require(mesh.ResizeCageFaces(count));
    if (count == 0) return;
    IPolyMesh::CageFace* faces = mesh.GetCageFaces();
    unsigned char* chunk = Scratch();
    constexpr uint32 kPerChunk = kScratchSize / kFileCageFaceSize;
    const auto loadVector = [](const unsigned char* p) {
        return Vector(LittleEndian::LoadFloat(p), LittleEndian::LoadFloat(p + 4), LittleEndian::LoadFloat(p + 8));
    };
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerChunk ? count - first : kPerChunk;
        file.Read(chunk, std::size_t(n) * kFileCageFaceSize);
        const unsigned char* p = chunk;
        for (uint32 i = 0; i < n; ++i, p += kFileCageFaceSize) {
            // Built in a local and stored whole, so that no store can alias the bytes still to load.
            IPolyMesh::CageFace face;
            for (unsigned k = 0; k < 3; ++k) {
                // The file groups values by kind, not by corner: corner 1 has its direction at
                // byte 12, its extrusion at 40 and its cage position at 60.
                face.directions[k] = loadVector(p + 12 * k);
                face.extrusions[k] = LittleEndian::LoadFloat(p + 36 + 4 * k);
                face.cagePositions[k] = loadVector(p + 48 + 12 * k);
            }
            // The file has no fourth corner, so its slots are zeroed rather than left with
            // indeterminate values.
            face.directions[3] = Vector(0.0f, 0.0f, 0.0f);
            face.extrusions[3] = 0.0f;
            face.cagePositions[3] = Vector(0.0f, 0.0f, 0.0f);
            face.numCorners = 3;
            faces[first + i] = face;
        }
        first += n;
    }
}

} // namespace MeshImporterExporter_sbm
