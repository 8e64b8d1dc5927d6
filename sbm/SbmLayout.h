#pragma once

#include <cstddef>

namespace MeshImporterExporter_sbm {

// Element sizes in the file where they differ from memory: a face is three
// 32-bit corner indices, a cage face three directions, three extrusions and
// three cage positions (the corner count is not stored).
inline constexpr std::size_t kFileFaceSize = 12;
inline constexpr std::size_t kFileCageFaceSize = 84;

} // namespace MeshImporterExporter_sbm
