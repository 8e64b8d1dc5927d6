#pragma once

#include <string>

#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_tool {

// Reads every mesh of an SBM file into geometry (nothing passed over) and
// writes a geometry to an SBM file, through the SDK's plug-ins. Each returns
// the error text, "" on success.
std::string ReadSbm(const std::string& path, QuorvelC_SDK_106::IGeometry& geometry,
                    QuorvelC_SDK_106::IProgressCallback* progress);
std::string WriteSbm(const std::string& path, QuorvelC_SDK_106::IGeometry& geometry,
                     QuorvelC_SDK_106::IProgressCallback* progress);

} // namespace sbm_tool
