#pragma once

#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "quorvel/HostHost.h"

namespace QuorvelTest {

// The real host, told where its folders are. With no lookups every folder is
// empty, so nothing a test runs writes an options file anywhere.
inline QuorvelC_SDK_106::HostLookups NoFolders() { return {}; }

// Everything inside documents: the program in documents/bin/, the temporary
// folder documents/, the user folder documents/Quorvel/ (made here when
// documents exists).
inline QuorvelC_SDK_106::HostLookups FoldersIn(const std::filesystem::path& documents) {
    std::error_code ignored;
    if (std::filesystem::is_directory(documents, ignored)) std::filesystem::create_directory(documents / "Quorvel", ignored);
    const std::wstring base = documents.wstring();
    return {[base] { return base + L"/bin/test"; }, [base] { return base; }, [base] { return base + L"/"; }};
}

} // namespace QuorvelTest
