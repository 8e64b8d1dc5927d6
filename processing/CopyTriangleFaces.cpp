#include "processing/CopyTriangleFaces.h"

#include <cstring>
#include <string>

#include "processing/MeshBlocks.h"
#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

namespace {

using MeshBlocks::Block;

// Copy order; the cage faces, copied last, are also emptied last.
constexpr const Block* kOrder[] = {&MeshBlocks::kPositionFaces, &MeshBlocks::kBinormalFaces, &MeshBlocks::kTangentFaces,
                                   &MeshBlocks::kNormalFaces,   &MeshBlocks::kUVFaces,       &MeshBlocks::kCageFaces};

void CopyBytes(void* to, const void* from, uint32 count, unsigned elementSize) {
    if (count != 0) std::memcpy(to, from, std::size_t(count) * elementSize);
}

// Puts back a list that was moved to target. Emptying kept the source's
// storage, so this normally needs no memory; if it does and none is left,
// there is nothing more to try.
void Restore(const Block& block, IPolyMesh& source, IPolyMesh& target) noexcept {
    try {
        const uint32 n = block.count(target);
        if (block.resize(source, n)) CopyBytes(block.write(source), block.read(target), n, block.elementSize);
    } catch (...) {
    }
}

} // namespace

void CopyTriangleFaces(IPolyMesh& source, IPolyMesh& target) {
    std::size_t moved = 0;
    try {
        for (const Block* block : kOrder) {
            const uint32 n = block->count(source);
            if (n == 0) {
                block->clear(target);
            } else {
                if (!block->resize(target, n)) throw Exception(std::string(block->copyError));
                CopyBytes(block->write(target), block->read(source), n, block->elementSize);
                block->clear(source);
            }
            ++moved;
        }
    } catch (...) {
        for (std::size_t k = 0; k < moved; ++k)
            if (kOrder[k]->count(target) != 0) Restore(*kOrder[k], source, target);
        throw;
    }
}

} // namespace QuorvelC_SDK_106
