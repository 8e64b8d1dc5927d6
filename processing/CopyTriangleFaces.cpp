/*
 * Runs through a fixed table of face-list blocks, resizing each target list and copying its bytes.
 * The table order decides which failure message appears first, and lists before a failed one stay
 * copied.
 */
#include "processing/CopyTriangleFaces.h"

#include <cstring>
#include <string>

#include "processing/MeshBlocks.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

namespace {

using MeshBlocks::Block;

constexpr const Block* kOrder[] = {&MeshBlocks::kPositionFaces, &MeshBlocks::kBinormalFaces, &MeshBlocks::kTangentFaces,
                                   &MeshBlocks::kNormalFaces,   &MeshBlocks::kUVFaces,       &MeshBlocks::kCageFaces};

} // namespace

void CopyTriangleFaces(const IPolyMesh& source, IPolyMesh& target) {
    for (const Block* block : kOrder) {
        const uint32 n = block->count(source);
        if (n == 0) {
            block->clear(target);
            continue;
        }
        if (!block->resize(target, n)) throw Exception(std::string(block->copyError));
        // Widening n first keeps the byte count from wrapping at 32 bits.
        std::memcpy(block->write(target), block->read(source), std::size_t(n) * block->elementSize);
    }
}

} // namespace QuorvelC_SDK_106
