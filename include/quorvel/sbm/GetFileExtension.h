#pragma once

#include "quorvel/sdk/IString.h"

namespace MeshImporterExporter_sbm {

// Sets out to the upper-cased extension of the last path element, dot
// included (".SBM"), or to "." when that element has none. Both '/' and '\\'
// end a path element.
void GetFileExtension(QuorvelC_SDK_106::IString* path, QuorvelC_SDK_106::IString* out);

} // namespace MeshImporterExporter_sbm
