/*
 * Writes mesh sections in the layout that SectionReader takes in: a 32-bit count, then the
 * elements. WriteSection picks the form by the channel's role. Vertex words go out in one call on
 * a little-endian host; faces and cage faces are packed piece by piece into space obtained from
 * the file, and each piece is committed once it is complete. The count goes out before the
 * elements are looked at, so a list refused for a quad leaves an unfinished section behind.
 */
#include "sbm/SectionWriter.h"

#include <bit>
#include <string>

#include "quorvel/sdk/Utils.h"
#include "sdk/FaceIndexCheck.h"
#include "sdk/LittleEndian.h"
#include "sbm/SbmFile.h"
#include "sbm/SbmLayout.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

namespace {

// Elements are turned into file order in pieces of at most this many bytes.
constexpr std::size_t kPieceSize = 1008 * 1024; // a multiple of 12 and 84

} // namespace

SectionWriter::SectionWriter(SbmFile& file) : file(file) {}

void SectionWriter::WriteName(const IPolyMesh& mesh) {
    const std::string name = Utils::toUTF8(mesh.GetName());
    // The length counts UTF-8 bytes, not characters, so a name of one "é" has length 2. An empty
    // name is written as length 0, which the reader turns into "Default".
    file.WriteUInt32(static_cast<uint32>(name.size()));
    file.Write(name.data(), name.size());
}

void SectionWriter::WriteSection(const IPolyMesh& mesh, const MeshChannels::Channel& channel) {
    const uint32 count = channel.count(mesh);
    const void* elements = channel.read(mesh);
    switch (channel.role) {
    case MeshChannels::Role::Vertex: WriteWords(elements, count, channel.elementSize / 4); return;
    case MeshChannels::Role::Faces:
        WriteFaces(mesh, channel.label, static_cast<const IPolyMesh::Face*>(elements), count);
        return;
    case MeshChannels::Role::Cage: WriteCageFaces(static_cast<const IPolyMesh::CageFace*>(elements), count); return;
    }
}

void SectionWriter::WriteWords(const void* elements, uint32 count, std::size_t wordsPerElement) {
    file.WriteUInt32(count);
    const std::size_t words = std::size_t(count) * wordsPerElement;
    // An empty section still consists of its count, which the reader expects; only the elements
    // are left out.
    if (words == 0) return;
    if constexpr (std::endian::native == std::endian::little) {
        // Memory order equals file order here, so no conversion pieces are needed.
        file.Write(elements, words * 4);
    } else {
        const auto* source = static_cast<const unsigned char*>(elements);
        for (std::size_t done = 0; done < words;) {
            // A piece is at most 258048 words; the last one takes whatever remains.
            const std::size_t n = words - done < kPieceSize / 4 ? words - done : kPieceSize / 4;
            LittleEndian::HostToFile(source + done * 4, file.WriteSpace(n * 4), n);
            file.Commit(n * 4);
            done += n;
        }
    }
}

void SectionWriter::WriteFaces(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces,
                               uint32 count) {
    file.WriteUInt32(count);
    if (count == 0) return;
    // 86016 faces make a full piece, so a list of 100000 goes out as 86016 and then 13984.
    constexpr uint32 kPerPiece = kPieceSize / kFileFaceSize;
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerPiece ? count - first : kPerPiece;
        unsigned char* p = file.WriteSpace(std::size_t(n) * kFileFaceSize);
        uint32 quadFlags = 0;
        for (uint32 i = 0; i < n; ++i, p += kFileFaceSize) {
            // Loaded before storing: stores through p could otherwise alias the faces.
            const IPolyMesh::Face& face = faces[first + i];
            const uint32 a = face.GetIndex(0), b = face.GetIndex(1), c = face.GetIndex(2);
            // Whole words are or-ed, index bits included, so only bit 0 of the result means
            // anything; the test below masks the rest.
            quadFlags |= face.corners[0];
            LittleEndian::Store32(p, a);
            LittleEndian::Store32(p + 4, b);
            LittleEndian::Store32(p + 8, c);
        }
        // The file cannot hold a quad's fourth corner: the piece that has
        // one is never committed, and the check names the first quad.
        if ((quadFlags & 1u) != 0) FaceIndexCheck::CheckTriangles(mesh, listName, faces, first + n);
        file.Commit(std::size_t(n) * kFileFaceSize);
        first += n;
    }
}

void SectionWriter::WriteCageFaces(const IPolyMesh::CageFace* faces, uint32 count) {
    file.WriteUInt32(count);
    if (count == 0) return;
    constexpr uint32 kPerPiece = kPieceSize / kFileCageFaceSize;
    const auto storeVector = [](unsigned char* p, const Vector& v) {
        LittleEndian::StoreFloat(p, v.x);
        LittleEndian::StoreFloat(p + 4, v.y);
        LittleEndian::StoreFloat(p + 8, v.z);
    };
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerPiece ? count - first : kPerPiece;
        unsigned char* p = file.WriteSpace(std::size_t(n) * kFileCageFaceSize);
        for (uint32 i = 0; i < n; ++i, p += kFileCageFaceSize) {
            const IPolyMesh::CageFace face = faces[first + i]; // a copy, for the same reason
            for (unsigned k = 0; k < 3; ++k) {
                // These offsets must match ReadCageFaces: corner 2 has its direction at byte 24,
                // its extrusion at 44 and its cage position at 72, which ends the record at 84.
                storeVector(p + 12 * k, face.directions[k]);
                LittleEndian::StoreFloat(p + 36 + 4 * k, face.extrusions[k]);
                storeVector(p + 48 + 12 * k, face.cagePositions[k]);
            }
        }
        file.Commit(std::size_t(n) * kFileCageFaceSize);
        first += n;
    }
}

} // namespace MeshImporterExporter_sbm
