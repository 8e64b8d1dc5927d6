#pragma once

#include "sdk/MeshChannels.h"

namespace QuorvelC_SDK_106 {

// Hands rows of the channel table from a source mesh to a target mesh in two
// steps, so that a failure leaves the source whole: Prepare does everything
// that can fail, Finish only what cannot. Between two meshes of this library
// the storage itself is moved (Prepare does nothing); otherwise Prepare copies
// each row record for record and Finish empties the source's rows.
class ChannelTransfer {
public:
    using Rows = bool (*)(const MeshChannels::Channel&);

    ChannelTransfer(IPolyMesh& source, IPolyMesh& target) noexcept;

    // For each selected row that source has, target gets room and a copy; a
    // row that source lacks is emptied in target. Throws the row's copy text
    // when target has no room; source is not changed.
    void Prepare(Rows rows) const;
    // Source's selected rows end in target (moved) or are emptied (copied).
    void Finish(Rows rows) const noexcept;

private:
    IPolyMesh& source;
    IPolyMesh& target;
    MeshStorage* from;
    MeshStorage* to;
};

} // namespace QuorvelC_SDK_106
