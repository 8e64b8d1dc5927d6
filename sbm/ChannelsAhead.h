#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "quorvel/sdk/IPolyMesh.h"
#include "sdk/MeshChannels.h"

namespace MeshImporterExporter_sbm {

class SbmFile;

// Sizes the channels of one mesh record ahead of the reader. The record's
// section counts are read first, from the file's descriptor at the reading
// position (the stream itself is untouched), and a thread of its own resizes
// the channels to be read, in file order, while the reader fills the earlier
// ones: mapping in the fresh memory of the later sections overlaps reading
// the file. Only for a mesh of this library (whose channels are separate
// vectors) and a record of at least kMinimumBytes; otherwise nothing happens.
//
// The reader still checks and resizes every section itself: a count the
// look-ahead did not reach, a resize it could not make or a record it could
// not survey are then dealt with there, as without it.
class ChannelsAhead {
public:
    using Channel = QuorvelC_SDK_106::MeshChannels::Channel;
    static constexpr QuorvelC_SDK_106::uint64 kMinimumBytes = QuorvelC_SDK_106::uint64{32} << 20;

    // The record's sections in file order, with whether each is read (or
    // passed over).
    struct Section {
        const Channel* channel;
        bool read;
    };

    ChannelsAhead(SbmFile& file, QuorvelC_SDK_106::IPolyMesh& mesh, const std::vector<Section>& sections) noexcept;
    ChannelsAhead(const ChannelsAhead&) = delete;
    ChannelsAhead& operator=(const ChannelsAhead&) = delete;
    ~ChannelsAhead();

    // Returns once section `index` of the list is sized, or the look-ahead
    // has given up before it.
    void WaitFor(int index) noexcept;

private:
    void Run() noexcept;

    QuorvelC_SDK_106::IPolyMesh& mesh;
    std::vector<Section> sections;
    std::vector<QuorvelC_SDK_106::uint32> counts; // of the sections surveyed
    std::atomic<int> sized{-1};                   // sections done, less one
    std::thread worker;
};

} // namespace MeshImporterExporter_sbm
