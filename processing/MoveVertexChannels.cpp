/*
 * Copies six vertex channels one by one through a table of block descriptors, each supplying the
 * count, resize, clear and raw pointers of its channel.
 */
#include "processing/MoveVertexChannels.h"

#include <cstring>
#include <string>

#include "processing/MeshBlocks.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

void CopyVertexChannels(const IPolyMesh& source, IPolyMesh& target) {
    static constexpr const MeshBlocks::Block* kOrder[] = {&MeshBlocks::kPositions, &MeshBlocks::kNormals,
                                                          &MeshBlocks::kBinormals, &MeshBlocks::kTangents,
                                                          &MeshBlocks::kUVs,       &MeshBlocks::kVertexColors};
    for (const MeshBlocks::Block* block : kOrder) {
        const uint32 n = block->count(source);
        if (n == 0) {
            block->clear(target);
            continue;
        }
        // A throw here leaves the channels before this one already copied. The write pointer is
        // fetched only after the resize, which may move the storage.
        if (!block->resize(target, n)) throw Exception(std::string(block->copyError));
        std::memcpy(block->write(target), block->read(source), std::size_t(n) * block->elementSize);
    }
}

} // namespace QuorvelC_SDK_106
