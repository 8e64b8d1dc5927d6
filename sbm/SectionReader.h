#pragma once

#include <memory>

#include "quorvel/sdk/IPolyMesh.h"
#include "sdk/MeshChannels.h"

namespace MeshImporterExporter_sbm {

class SbmFile;
class Translations;

// Reads the sections of SBM mesh records into poly meshes: each count is
// checked against what is left of the file before anything is allocated,
// then the elements go in bulk straight into the channel's storage.
class SectionReader {
public:
    using IPolyMesh = QuorvelC_SDK_106::IPolyMesh;
    using Vector = QuorvelC_SDK_106::Vector;
    using uint32 = QuorvelC_SDK_106::uint32;

    SectionReader(SbmFile& file, const Translations& table);

    // Length-prefixed UTF-8 text up to its first zero byte; "Default" when empty.
    void ReadName(IPolyMesh& mesh);
    // The section of one row of the channel table.
    void ReadSection(IPolyMesh& mesh, const QuorvelC_SDK_106::MeshChannels::Channel& channel);
    // One occlusion value per vertex, stored as a grey vertex colour.
    void ReadAmbientOcclusion(IPolyMesh& mesh);

private:
    void ReadFaces(IPolyMesh& mesh, const QuorvelC_SDK_106::MeshChannels::Channel& channel);
    // Throws, naming the first face and corner of the chunk whose file index
    // has bit 31 set: the face words hold 31 bits of index.
    static void RefuseUnstorableIndex(const IPolyMesh& mesh,
                                                   const QuorvelC_SDK_106::MeshChannels::Channel& channel,
                                                   const unsigned char* chunk, uint32 count, uint32 first);
    void ReadCageFaces(IPolyMesh& mesh);
    // Reads an element count; throws ReadWriteError when the rest of the file
    // cannot hold that many elements of fileElementSize bytes.
    uint32 ReadCount(std::size_t fileElementSize);
    // Throws CannotCreatePolyMesh when a channel could not be sized.
    void Require(bool resized) const;
    // Reads count words into host order at destination.
    void ReadWords(void* destination, std::size_t count);
    unsigned char* Scratch();

    SbmFile& file;
    const Translations& table;
    std::unique_ptr<unsigned char[]> scratch;
};

} // namespace MeshImporterExporter_sbm
