#pragma once

#include <cstddef>

#include "quorvel/sdk/IPolyMesh.h"
#include "sdk/MeshChannels.h"

namespace MeshImporterExporter_sbm {

class SbmFile;

// Writes the sections of SBM mesh records: each a 32-bit count followed by
// its elements in file order, taken in bulk from the channel's storage.
class SectionWriter {
public:
    using IPolyMesh = QuorvelC_SDK_106::IPolyMesh;
    using uint32 = QuorvelC_SDK_106::uint32;

    explicit SectionWriter(SbmFile& file);

    // The UTF-8 form of the mesh's name, length first, no terminator.
    void WriteName(const IPolyMesh& mesh);
    // The section of one row of the channel table. A face list that holds a
    // quad is refused (FaceIndexCheck::CheckTriangles) before any piece with
    // a quad is handed to the file.
    void WriteSection(const IPolyMesh& mesh, const QuorvelC_SDK_106::MeshChannels::Channel& channel);

private:
    // count elements of wordsPerElement 32-bit words each (floats or colours).
    void WriteWords(const void* elements, uint32 count, std::size_t wordsPerElement);
    // The indices of corners 0-2 of each face; listName names the list in
    // the message for a quad.
    void WriteFaces(const IPolyMesh& mesh, const char* listName, const IPolyMesh::Face* faces, uint32 count);
    // Directions, extrusions and cage positions of corners 0-2 of each face.
    void WriteCageFaces(const IPolyMesh::CageFace* faces, uint32 count);

    SbmFile& file;
};

} // namespace MeshImporterExporter_sbm
