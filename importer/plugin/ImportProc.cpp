/*
 * Runs one import for the host's progress display and turns its outcome into 1 or 0. C++
 * exceptions end here: a cancel adds no text, while any other error adds its own. Whatever has
 * gathered in `shown` appears in a single box at the end.
 */
#include "ImportProc.h"

#include <string>

#include "ErrorBox.h"
#include "PluginTexts.h"
#include "Quorvel3DSMaxSBMImporter.h"
#include "importer/ImportRun.h"
#include "importer/builder/AbortedByUser.h"
#include "quorvel/sdk/CurrentError.h"
#include "quorvel/sdk/Exception.h"

DWORD WINAPI ImportProc(LPVOID argument) {
    // The argument must be the exact pointer DoImport passes as `this`: a void* cannot be adjusted
    // between base classes.
    auto& importer = *static_cast<Quorvel3DSMaxSBMImporter*>(argument);
    std::wstring shown;
    DWORD result = 0;
    try {
        if (importer.GetImpInterface() == nullptr || importer.GetInterface() == nullptr) {
            throw QuorvelC_SDK_106::Exception(std::string("The host gave the import no scene to build into"));
        }
        const MaxSbmImport::ImportRequest request{importer.GetFileName(), *importer.GetImpInterface(),
                                                  *importer.GetInterface(), &importer};
        MaxSbmImport::RunImport(request, shown);
        result = 1;
    } catch (const MaxSbmImport::AbortedByUser&) {
    } catch (...) {
        if (!shown.empty()) shown += L"\n";
        shown += QuorvelC_SDK_106::CurrentErrorWide(kUnexpectedText);
    }
    // Also reached with result 1, when the run finished but some meshes could not be built.
    if (!shown.empty()) ShowErrorBox(shown);
    return result;
}
