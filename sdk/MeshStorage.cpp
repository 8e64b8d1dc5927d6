/*
 * Finds a mesh's storage by a run-time cast to the class that holds it; other meshes give null,
 * which callers must check for.
 */
#include "quorvel/PolyMeshChannels.h"

namespace QuorvelC_SDK_106 {

MeshStorage* StorageOf(IPolyMesh& mesh) noexcept {
    auto* owner = dynamic_cast<MeshStorageOwner*>(&mesh);
    return owner != nullptr ? &owner->storage : nullptr;
}

const MeshStorage* StorageOf(const IPolyMesh& mesh) noexcept {
    const auto* owner = dynamic_cast<const MeshStorageOwner*>(&mesh);
    return owner != nullptr ? &owner->storage : nullptr;
}

} // namespace QuorvelC_SDK_106
