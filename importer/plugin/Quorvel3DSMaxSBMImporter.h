#pragma once

#include <string>

#include "importer/IQuorvel3DSMaxSBMImporter.h"
#include "quorvel/sdk/IProgressCallback.h"

// The SBM importer: the host calls DoImport, which runs ImportProc under the
// host's progress display; during the run the importer is the progress
// callback of the reader and the mesh builder.
class Quorvel3DSMaxSBMImporter : public IQuorvel3DSMaxSBMImporter, public QuorvelC_SDK_106::IProgressCallback {
public:
    Quorvel3DSMaxSBMImporter() = default;
    ~Quorvel3DSMaxSBMImporter() override = default;

    int ExtCount() override;
    const MCHAR* Ext(int n) override;
    const MCHAR* LongDesc() override;
    const MCHAR* ShortDesc() override;
    const MCHAR* AuthorName() override;
    const MCHAR* CopyrightMessage() override;
    const MCHAR* OtherMessage1() override;
    const MCHAR* OtherMessage2() override;
    unsigned int Version() override;
    void ShowAbout(HWND owner) override;
    int DoImport(const MCHAR* name, ImpInterface* ii, Interface* i, BOOL suppressPrompts = FALSE) override;
    void DeleteThis() override;

    // Shows the text and percent (modulo 100) on the host's progress display;
    // false once the user has asked to cancel.
    bool Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) override;

    // The running import's interfaces and file (null or empty before the
    // first DoImport).
    ImpInterface* GetImpInterface() const { return impInterface; }
    Interface* GetInterface() const { return coreInterface; }
    const std::wstring& GetFileName() const { return fileName; }

private:
    ImpInterface* impInterface = nullptr;
    Interface* coreInterface = nullptr;
    std::wstring fileName;
};
