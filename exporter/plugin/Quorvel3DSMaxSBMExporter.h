/*
 * Declares the exporter object that the host creates through the class descriptor and releases
 * through DeleteThis. Besides the host's queries and DoExport, it offers two calls that take the
 * options as arguments; these store them in the private fields below and run the dialog with user
 * intervention off.
 */
#pragma once

#include <memory>

#include "exporter/IQuorvel3DSMaxSBMExporter.h"

namespace Quorvel_3dsmax_sbm_exporter { class MainDlg; }

// The export plug-in's exporter: answers the host's questions, and opens the
// export dialog for DoExport and for its own interface.
class Quorvel3DSMaxSBMExporter : public IQuorvel3DSMaxSBMExporter {
public:
    Quorvel3DSMaxSBMExporter() = default;
    ~Quorvel3DSMaxSBMExporter() override = default;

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
    // Blocks until the dialog is closed. `options` is a set of flags, of which
    // SCENE_EXPORT_SELECTED is read.
    int DoExport(const MCHAR* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                 DWORD options = 0) override;
    BOOL SupportsOptions(int ext, DWORD options) override;

    // Valid just for objects made with new; the pointer is dead afterwards.
    void DeleteThis() override;
    // `logText` may be null when the caller does not want the log.
    bool ExportWithOptions(const wchar_t* fileName, const bool exportSelectedOnly, const bool exportUVs,
                           const bool exportNormals, const bool smoothNormals, const bool exportTangentBasis,
                           const bool exportCage, const bool exportVCols, CStr* logText) override;
    // Hands the node list to the dialog by pointer, so it must stay valid until the call returns.
    bool ExportNodesWithOptions(const wchar_t* fileName, const INodeTab* nodesToExport, const bool exportUVs,
                                const bool exportNormals, const bool smoothNormals, const bool exportTangentBasis,
                                const bool exportCage, const bool exportVCols, CStr* logText) override;

private:
    void Remember(bool exportUVs, bool exportNormals, bool smoothNormals, bool exportTangentBasis, bool exportCage,
                  bool exportVCols);
    // Sets the dialog's six check boxes from the remembered options.
    void SetOptionBoxes(Quorvel_3dsmax_sbm_exporter::MainDlg& dlg) const;
    // The dialog without user intervention on the current scene.
    bool RunWithoutUser(const wchar_t* fileName, bool exportSelected, const INodeTab* nodes, CStr* logText);

    // True until Remember is first called; nothing sets it back. While it is true, the option
    // fields below are ignored and the dialog opens with its own start states.
    bool interactive = true;
    bool exportCage = false;
    bool exportNormals = false;
    bool exportUVs = false;
    bool exportTangentBasis = false;
    bool smoothNormals = false;
    bool exportVCols = false;
};
