#include "sbm/SectionWriter.h"

#include <bit>
#include <string>

#include "quorvel/sdk/Utils.h"
#include "sbm/LittleEndian.h"
#include "sbm/SbmFile.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

namespace {

constexpr std::size_t kFileFaceSize = 12;
constexpr std::size_t kFileCageFaceSize = 84;
// Elements that change shape on the way out are assembled here in file order.
constexpr std::size_t kScratchSize = 1008 * 1024; // a multiple of 12 and 84

} // namespace

SectionWriter::SectionWriter(SbmFile& file) : file(file) {}

unsigned char* SectionWriter::Scratch() {
    if (!scratch) scratch = std::make_unique<unsigned char[]>(kScratchSize);
    return scratch.get();
}

void SectionWriter::WriteName(const IPolyMesh& mesh) {
    const std::string name = Utils::toUTF8(mesh.GetName());
    file.WriteUInt32(static_cast<uint32>(name.size()));
    file.Write(name.data(), name.size());
}

void SectionWriter::WriteWords(const void* elements, uint32 count, std::size_t wordsPerElement) {
    file.WriteUInt32(count);
    const std::size_t words = std::size_t(count) * wordsPerElement;
    if (words == 0) return;
    if constexpr (std::endian::native == std::endian::little) {
        file.Write(elements, words * 4);
    } else {
        unsigned char* chunk = Scratch();
        const auto* source = static_cast<const unsigned char*>(elements);
        for (std::size_t done = 0; done < words;) {
            const std::size_t n = words - done < kScratchSize / 4 ? words - done : kScratchSize / 4;
            LittleEndian::HostToFile(source + done * 4, chunk, n);
            file.Write(chunk, n * 4);
            done += n;
        }
    }
}

void SectionWriter::WriteFaces(const IPolyMesh::Face* faces, uint32 count) {
    file.WriteUInt32(count);
    if (count == 0) return;
    unsigned char* chunk = Scratch();
    constexpr uint32 kPerChunk = kScratchSize / kFileFaceSize;
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerChunk ? count - first : kPerChunk;
        unsigned char* p = chunk;
        for (uint32 i = 0; i < n; ++i, p += kFileFaceSize) {
            const IPolyMesh::Face& face = faces[first + i];
            LittleEndian::Store32(p, face.GetIndex(0));
            LittleEndian::Store32(p + 4, face.GetIndex(1));
            LittleEndian::Store32(p + 8, face.GetIndex(2));
        }
        file.Write(chunk, std::size_t(n) * kFileFaceSize);
        first += n;
    }
}

void SectionWriter::WriteCageFaces(const IPolyMesh::CageFace* faces, uint32 count) {
    file.WriteUInt32(count);
    if (count == 0) return;
    unsigned char* chunk = Scratch();
    constexpr uint32 kPerChunk = kScratchSize / kFileCageFaceSize;
    const auto storeVector = [](unsigned char* p, const Vector& v) {
        LittleEndian::StoreFloat(p, v.x);
        LittleEndian::StoreFloat(p + 4, v.y);
        LittleEndian::StoreFloat(p + 8, v.z);
    };
    for (uint32 first = 0; first < count;) {
        const uint32 n = count - first < kPerChunk ? count - first : kPerChunk;
        unsigned char* p = chunk;
        for (uint32 i = 0; i < n; ++i, p += kFileCageFaceSize) {
            const IPolyMesh::CageFace& face = faces[first + i];
            for (unsigned k = 0; k < 3; ++k) {
                storeVector(p + 12 * k, face.directions[k]);
                LittleEndian::StoreFloat(p + 36 + 4 * k, face.extrusions[k]);
                storeVector(p + 48 + 12 * k, face.cagePositions[k]);
            }
        }
        file.Write(chunk, std::size_t(n) * kFileCageFaceSize);
        first += n;
    }
}

} // namespace MeshImporterExporter_sbm
