/*
 * Surveys a record's section counts in the constructor, then lets one worker thread resize the
 * mesh's channels in list order while the caller reads. The atomic sized carries the handover: Run
 * publishes each finished index with release, and WaitFor sleeps on it with acquire, so a finished
 * resize is visible to the caller.
 */
#include "sbm/ChannelsAhead.h"

#include <climits>

#include "sbm/SbmFile.h"

namespace MeshImporterExporter_sbm {

using namespace QuorvelC_SDK_106;

ChannelsAhead::ChannelsAhead(SbmFile& file, IPolyMesh& mesh, const std::vector<Section>& list) noexcept
    : mesh(mesh) {
    if (StorageOf(mesh) == nullptr) return;
    try {
        // Counts as far as they are sound: each section must fit in the file.
        uint64 at = file.Position(), bytes = 0;
        std::vector<uint32> found;
        for (const Section& s : list) {
            uint32 count = 0;
            if (!file.PeekUInt32(at, count)) break;
            const uint64 size = uint64(count) * s.channel->sbmSize;
            at += 4;
            // Testing size against the whole file first keeps the unsigned subtraction from
            // wrapping.
            if (size > file.Size() || at > file.Size() - size) break;
            at += size;
            if (s.read) bytes += uint64(count) * s.channel->elementSize;
            found.push_back(count);
        }
        if (bytes < kMinimumBytes || found.empty()) return;
        sections.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(found.size()));
        counts = std::move(found);
        worker = std::thread([this] { Run(); });
    } catch (...) {
        // No look-ahead: the reader sizes every section itself.
    }
}

ChannelsAhead::~ChannelsAhead() {
    if (worker.joinable()) worker.join();
}

void ChannelsAhead::Run() noexcept {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        if (s.read && counts[i] > 0 && !s.channel->resize(mesh, counts[i])) break;
        sized.store(static_cast<int>(i), std::memory_order_release);
        sized.notify_all();
    }
    // Set at the end and after a failed resize alike, so no wait for a later index can hang.
    sized.store(INT_MAX, std::memory_order_release);
    sized.notify_all();
}

void ChannelsAhead::WaitFor(int index) noexcept {
    // Without a worker sized stays at -1 and the wait would not end.
    if (!worker.joinable()) return;
    for (int seen = sized.load(std::memory_order_acquire); seen < index; seen = sized.load(std::memory_order_acquire))
        sized.wait(seen, std::memory_order_acquire);
}

} // namespace MeshImporterExporter_sbm
