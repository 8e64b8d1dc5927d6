/*
 * Walks the channel table once to prepare and once to finish, handling just the rows that the
 * caller's predicate selects. Both passes choose between moving and copying by the same two
 * storage pointers, so Finish must follow a Prepare that returned normally.
 */
#include "processing/ChannelTransfer.h"

#include <cstring>
#include <string>

#include "quorvel/sdk/Exception.h"

namespace QuorvelC_SDK_106 {

using MeshChannels::Channel;
using MeshChannels::kChannels;

ChannelTransfer::ChannelTransfer(IPolyMesh& source, IPolyMesh& target) noexcept
    : source(source), target(target), from(StorageOf(source)), to(StorageOf(target)) {
    if (from == to) from = to = nullptr; // one mesh: nothing could be moved
}

void ChannelTransfer::Prepare(Rows rows) const {
    if (from != nullptr && to != nullptr) return;
    for (const Channel& c : kChannels) {
        if (!rows(c)) continue;
        const uint32 n = c.count(source);
        if (n == 0) {
            c.clear(target);
            continue;
        }
        // Resizing comes before the write pointer is fetched, so the copy lands in storage that
        // holds n elements. A throw here leaves earlier rows already copied.
        if (!c.resize(target, n)) throw Exception(std::string(c.copyText));
        std::memcpy(c.write(target), c.read(source), std::size_t(n) * c.elementSize);
    }
}

void ChannelTransfer::Finish(Rows rows) const noexcept {
    for (const Channel& c : kChannels) {
        if (!rows(c)) continue;
        if (from != nullptr && to != nullptr)
            c.move(*from, *to);
        else
            c.clear(source);
    }
}

} // namespace QuorvelC_SDK_106
