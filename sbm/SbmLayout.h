#pragma once

#include <cstddef>

#include "sdk/MeshChannels.h"

namespace MeshImporterExporter_sbm {

// Element sizes in the file where they differ from memory: a face is three
// 32-bit corner indices, a cage face three directions, three extrusions and
// three cage positions (the corner count is not stored).
inline constexpr std::size_t kFileFaceSize = 12;
inline constexpr std::size_t kFileCageFaceSize = 84;

static_assert(QuorvelC_SDK_106::MeshChannels::Get(QuorvelC_SDK_106::MeshChannels::Id::positionFaces).sbmSize ==
              kFileFaceSize);
static_assert(QuorvelC_SDK_106::MeshChannels::Get(QuorvelC_SDK_106::MeshChannels::Id::cageFaces).sbmSize ==
              kFileCageFaceSize);

} // namespace MeshImporterExporter_sbm
