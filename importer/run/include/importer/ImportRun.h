#pragma once

#include <string>

#include "quorvel/sdk/IProgressCallback.h"

class ImpInterface;
class Interface;

namespace MaxSbmImport {

// What one import works with: the SBM file, the host's import and core
// interfaces, and the progress display the reader and the mesh builder report
// to (its answer to "Creating object" cancels, as does the host's cancel).
struct ImportRequest {
    const std::wstring& fileName;
    ImpInterface& importInterface;
    Interface& core;
    QuorvelC_SDK_106::IProgressCallback* progress;
};

// One import: reads the whole SBM file into a geometry and builds one scene
// object per poly mesh, then redraws the views. Texts for the user (the
// reader's error, meshes that could not be built) are added to `shown`.
// A cancel, and a reader's error, end the run by raising AbortedByUser; any
// other failure raises its own exception.
void RunImport(const ImportRequest& request, std::wstring& shown);

} // namespace MaxSbmImport
