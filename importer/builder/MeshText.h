#pragma once

#include <string>

#include "quorvel/sdk/IPolyMesh.h"

namespace MaxSbmImport {

// The mesh's name in UTF-8 for log lines and messages; a name that cannot be
// converted shows as "?".
std::string MeshNameUTF8(const QuorvelC_SDK_106::IPolyMesh& mesh);

} // namespace MaxSbmImport
