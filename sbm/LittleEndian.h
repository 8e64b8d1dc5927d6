#pragma once

// The SBM code's name for the library's little-endian helpers.
#include "sdk/LittleEndian.h"

namespace MeshImporterExporter_sbm {
namespace LittleEndian = QuorvelC_SDK_106::LittleEndian;
} // namespace MeshImporterExporter_sbm
