#pragma once

#include "quorvel/sdk/Guid.h"
#include "quorvel/sdk/IHost.h"
#include "quorvel/sdk/IString.h"

namespace MeshImporterExporter_sbm {

// What the SBM reader and writer both answer about themselves.
inline constexpr const wchar_t* kSbmPluginAuthor = L"T.Varno";
inline constexpr const wchar_t* kSbmFileFilter = L"SBM|*.sbm;*.SBM";
void GetSbmPluginVersion(QuorvelC_SDK_106::sVERSION& v) noexcept;

// True when the file name's extension is ".sbm" in any case. The text object
// for the extension comes from the host; without a host the answer is false.
bool HasSbmExtension(QuorvelC_SDK_106::IHost* host, QuorvelC_SDK_106::IString* fileName) noexcept;

} // namespace MeshImporterExporter_sbm
