/*
 * Presents the SBM importer to the host and carries a run through it. DoImport stores the host's
 * interfaces and the file name in members before it starts the progress display, because
 * ImportProc and Notify read them during the run. Notify feeds the same display and tells its
 * caller whether to go on.
 */
#include "Quorvel3DSMaxSBMImporter.h"

#include "ErrorBox.h"
#include "ImportProc.h"
#include "PluginTexts.h"
#include "max/Interface.h"
#include "quorvel/sdk/CurrentError.h"

int Quorvel3DSMaxSBMImporter::ExtCount() { return 1; }
// The index is ignored because ExtCount announces a single extension.
const MCHAR* Quorvel3DSMaxSBMImporter::Ext(int) { return L"sbm"; }
const MCHAR* Quorvel3DSMaxSBMImporter::LongDesc() { return kImporterTitle; }
const MCHAR* Quorvel3DSMaxSBMImporter::ShortDesc() { return kImporterTitle; }
const MCHAR* Quorvel3DSMaxSBMImporter::AuthorName() { return L"T.Varno"; }
const MCHAR* Quorvel3DSMaxSBMImporter::CopyrightMessage() { return kCopyright; }
const MCHAR* Quorvel3DSMaxSBMImporter::OtherMessage1() { return L""; }
const MCHAR* Quorvel3DSMaxSBMImporter::OtherMessage2() { return L""; }
unsigned int Quorvel3DSMaxSBMImporter::Version() { return 167; }

void Quorvel3DSMaxSBMImporter::ShowAbout(HWND) {
    MessageBoxA(nullptr, kAboutText, "Info", MB_OK);
}

int Quorvel3DSMaxSBMImporter::DoImport(const MCHAR* name, ImpInterface* ii, Interface* i, BOOL) {
    int result = 0;
    std::wstring errorText;
    try {
        impInterface = ii;
        coreInterface = i;
        fileName = name != nullptr ? name : L"";
        coreInterface->ProgressStart(kImporterTitle, TRUE, ImportProc, this);
        // Says that the run was started and came back, not that it succeeded: ImportProc shows its
        // own failures.
        result = 1;
    } catch (...) {
        errorText = QuorvelC_SDK_106::CurrentErrorWide(kUnexpectedText);
    }
    // Runs after success and failure alike, in a try of its own, so that an exception here cannot
    // keep the error text from being shown.
    try {
        coreInterface->ProgressEnd();
    } catch (...) {
    }
    if (!errorText.empty()) ShowErrorBox(errorText);
    return result;
}

void Quorvel3DSMaxSBMImporter::DeleteThis() {
    try {
        delete this;
    } catch (...) {
    }
}

bool Quorvel3DSMaxSBMImporter::Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) {
    try {
        // The remainder keeps the value in 0 to 99: 42 stays 42 and 100 becomes 0.
        coreInterface->ProgressUpdate(percent % 100, TRUE, text);
        return coreInterface->GetCancel() == 0;
    } catch (...) {
        // A display that fails to update is no reason to cancel, so the answer is to go on.
        return true;
    }
}
