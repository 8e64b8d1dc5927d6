/*
 * Opens the export dialog for the host's export command and for scripted calls that bring their
 * own options. Both paths build a MainDlg around the work from BoundExportWork and block in exec()
 * until it closes. Scripted calls first store their six options in the object, then copy them into
 * the dialog's check boxes, and can hand back the log as UTF-8. Exceptions stop here: the host's
 * path shows them in a message box, the scripted path turns them into its return value.
 */
#include "Quorvel3DSMaxSBMExporter.h"

#include <QCheckBox>

#include <memory>
#include <string>

#include "BoundExportWork.h"
#include "WidgetApplication.h"
#include "WinApi.h"
#include "exporter/dialog/MainDlg.h"
#include "max/ExpInterface.h"
#include "max/Interface.h"
#include "quorvel/sdk/CurrentError.h"
#include "quorvel/sdk/Utils.h"

using Quorvel_3dsmax_sbm_exporter::MainDlg;

namespace {

constexpr const char* kAboutText = "Quorvel's SBM mesh exporter for 3ds Max\nCopyright (c) T.Varno";
constexpr const wchar_t* kUnexpectedText = L"Unexpected exception. Can't export the current scene";

// The dialog's log in UTF-8; a text the strict codec refuses is stored
// with its faults replaced rather than lost.
std::string LogInUtf8(const MainDlg& dlg) {
    const std::wstring log = dlg.GetLogText();
    try {
        return QuorvelC_SDK_106::Utils::toUTF8(log.c_str());
    } catch (...) {
        return QString::fromStdWString(log).toStdString();
    }
}

} // namespace

int Quorvel3DSMaxSBMExporter::ExtCount() { return 1; }
// The index is ignored, since ExtCount announces a single extension.
const MCHAR* Quorvel3DSMaxSBMExporter::Ext(int) { return L"sbm"; }
const MCHAR* Quorvel3DSMaxSBMExporter::LongDesc() { return L"Quorvel SBM Exporter"; }
const MCHAR* Quorvel3DSMaxSBMExporter::ShortDesc() { return L"Quorvel SBM Exporter"; }
const MCHAR* Quorvel3DSMaxSBMExporter::AuthorName() { return L"T.Varno"; }
const MCHAR* Quorvel3DSMaxSBMExporter::CopyrightMessage() { return L"Copyright (c) T.Varno"; }
const MCHAR* Quorvel3DSMaxSBMExporter::OtherMessage1() { return L""; }
const MCHAR* Quorvel3DSMaxSBMExporter::OtherMessage2() { return L""; }
unsigned int Quorvel3DSMaxSBMExporter::Version() { return 167; }
BOOL Quorvel3DSMaxSBMExporter::SupportsOptions(int, DWORD) { return 1; }

void Quorvel3DSMaxSBMExporter::ShowAbout(HWND) { MessageBoxA(nullptr, kAboutText, "Info", MB_OK); }

// Create in the class descriptor makes the exporter with new, and this is its counterpart. No
// member may be touched after the call.
void Quorvel3DSMaxSBMExporter::DeleteThis() {
    try {
        delete this;
    } catch (...) {
    }
}

// Switches `interactive` off for the rest of the object's life, so a later DoExport on the same
// object also fills the boxes from these options. The six parameters are all bool, and the
// compiler will not notice two swapped: smooth comes before tangents here and in both callers.
void Quorvel3DSMaxSBMExporter::Remember(bool uvs, bool normals, bool smooth, bool tangents, bool cage, bool vcols) {
    interactive = false;
    exportUVs = uvs;
    exportNormals = normals;
    smoothNormals = smooth;
    exportTangentBasis = tangents;
    exportCage = cage;
    exportVCols = vcols;
}

// The boxes start unchecked, so setChecked(true) is a real change and emits toggled; for the
// normals and UVs boxes the dialog's handlers run inside these calls.
void Quorvel3DSMaxSBMExporter::SetOptionBoxes(MainDlg& dlg) const {
    dlg.ExportCageChk->setChecked(exportCage);
    dlg.ExportNormalsChk->setChecked(exportNormals);
    dlg.ExportTangentBasisChk->setChecked(exportTangentBasis);
    dlg.ExportUVsChk->setChecked(exportUVs);
    dlg.SmoothNormalsChk->setChecked(smoothNormals);
    dlg.ExportVColsChk->setChecked(exportVCols);
}

// Returns 1 once the dialog has closed, whether or not a file was written, and 0 when an exception
// ended the call. The host's wish to suppress prompts is not used.
int Quorvel3DSMaxSBMExporter::DoExport(const MCHAR* name, ExpInterface* ei, Interface* i, BOOL, DWORD options) {
    int result = 0;
    std::wstring error;
    // Declared outside the try block so that the dialog can be destroyed explicitly below, on
    // success and failure alike.
    std::unique_ptr<MainDlg> dlg;
    try {
        CoInitialize(nullptr);
        EnsureWidgetApplication();
        const bool selectedOnly = (options & SCENE_EXPORT_SELECTED) != 0;
        dlg = std::make_unique<MainDlg>(name, ei, i, selectedOnly, interactive, nullptr, BoundExportWork());
        if (!interactive) SetOptionBoxes(*dlg);
        dlg->exec();
        result = 1;
    } catch (...) {
        // The text is just kept here; the box appears after the dialog is gone.
        error = QuorvelC_SDK_106::CurrentErrorWide(kUnexpectedText);
    }
    // The dialog must go before COM is closed down, as its members may still be in use until then.
    dlg.reset();
    CoUninitialize();
    if (!error.empty()) MessageBoxW(nullptr, error.c_str(), L"Error", MB_OK | MB_ICONERROR);
    return result;
}

// Returns true once exec() has returned, which says nothing about a written file; the log tells
// how the run went. No exception leaves this method.
bool Quorvel3DSMaxSBMExporter::RunWithoutUser(const wchar_t* fileName, bool exportSelected, const INodeTab* nodes,
                                              CStr* logText) {
    bool result = false;
    try {
        CoInitialize(nullptr);
        EnsureWidgetApplication();
        Interface7* core7 = GetCOREInterface7();
        // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
        // order, so `ei` outlives the dialog. Without a core interface the scene is null.
        ExpInterface ei(core7 != nullptr ? core7->GetScene() : nullptr);
        std::unique_ptr<MainDlg> dlg;
        // The inner try keeps the dialog alive when setting the boxes or exec() throws, so its log
        // can still be read afterwards.
        try {
            dlg = std::make_unique<MainDlg>(fileName, &ei, GetCOREInterface(), exportSelected, false, nodes,
                                            BoundExportWork());
            SetOptionBoxes(*dlg);
            dlg->exec();
            result = true;
        } catch (...) {
            result = false;
        }
        // `dlg` is null when its constructor threw, and the caller's string is then left as it
        // was. Should the conversion throw, `result` keeps its value.
        if (dlg != nullptr && logText != nullptr) *logText = LogInUtf8(*dlg);
    } catch (...) {
    }
    return result;
}

bool Quorvel3DSMaxSBMExporter::ExportWithOptions(const wchar_t* fileName, const bool exportSelectedOnly,
                                                 const bool uvs, const bool normals, const bool smooth,
                                                 const bool tangents, const bool cage, const bool vcols,
                                                 CStr* logText) {
    // Has to come before RunWithoutUser, which reads the stored options when it sets the boxes.
    Remember(uvs, normals, smooth, tangents, cage, vcols);
    return RunWithoutUser(fileName, exportSelectedOnly, nullptr, logText);
}

bool Quorvel3DSMaxSBMExporter::ExportNodesWithOptions(const wchar_t* fileName, const INodeTab* nodesToExport,
                                                      const bool uvs, const bool normals, const bool smooth,
                                                      const bool tangents, const bool cage, const bool vcols,
                                                      CStr* logText) {
    Remember(uvs, normals, smooth, tangents, cage, vcols);
    return RunWithoutUser(fileName, false, nodesToExport, logText);
}
