#pragma once

#include <QDialog>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "exporter/dialog/ExportWork.h"
#include "max/MaxTypes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace Quorvel_3dsmax_sbm_exporter {

class DialogCallRelay;

// The export dialog: the user picks what to write, starts and stops the
// run, and reads its log. The run itself is `work`, executed on one worker
// thread per run; the worker's progress, log lines and end reach the dialog
// as calls executed on the dialog's thread while the worker waits.
//
// Run states (all changed under m_lock): idle (no thread), running, stopping
// (stop asked), closing while idle, closing while running (the dialog waits,
// still serving the worker, until the worker has ended).
class MainDlg : public QDialog {
public:
    // The title and version the about line shows.
    static constexpr const wchar_t* kTitle = L"Quorvel's SBM mesh exporter for 3ds Max";
    static constexpr const wchar_t* kVersion = L"3.19.3.6536";

    // Throws std::invalid_argument when name, ei or i is null. A
    // QApplication must exist.
    MainDlg(const MCHAR* name, ExpInterface* ei, Interface* i, bool exportSelected, bool exportWithUserIntervention,
            const INodeTab* nodesToExport, ExportWork work);
    ~MainDlg() override;
    MainDlg(const MainDlg&) = delete;
    MainDlg& operator=(const MainDlg&) = delete;

    // The whole log box text.
    std::wstring GetLogText() const;

    // How the worker shows a run's error (default: MessageBoxW with the
    // caption "Error", an OK button and the error icon, no owner). Called on
    // the worker thread; the worker waits until it returns.
    using ErrorBox = std::function<void(const std::wstring& text)>;
    void SetErrorBox(ErrorBox box) { errorBox = std::move(box); }

    // Whether a run is active (m_thread set). Any thread.
    bool IsRunning() const;

    // Called by the worker (any thread).
    bool NotifyFromThread(const wchar_t* text, QuorvelC_SDK_106::uint8 pct);
    void WarnFromThread(const wchar_t* text);
    void FinishExportationFromThread();

    // The controls, as the entry points and tests reach them.
    QLabel* pictureBox1 = nullptr;
    QLabel* AboutLabel = nullptr;
    QGroupBox* groupBox1 = nullptr;
    QCheckBox* ExportUVsChk = nullptr;
    QCheckBox* ExportNormalsChk = nullptr;
    QCheckBox* ExportTangentBasisChk = nullptr;
    QCheckBox* SmoothNormalsChk = nullptr;
    QCheckBox* ExportCageChk = nullptr;
    QCheckBox* ExportVColsChk = nullptr;
    QGroupBox* groupBox3 = nullptr;
    QPushButton* HPMeshPreset = nullptr;
    QPushButton* LPMeshPreset = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QPlainTextEdit* LogText = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QStatusBar* statusStrip1 = nullptr;
    QLabel* toolStripStatusLabel1 = nullptr;
    QProgressBar* toolStripProgressBar1 = nullptr;

    // Every way of closing (close(), Escape, the window's close box) ends
    // here: OnClosing runs first, and the closing is never cancelled.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void InitCallback();
    void PutAboutLabel();

    // On the dialog's thread.
    void Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 pct);
    void Warn(const std::wstring& text);
    void FinishExportation();

    void OnFormLoad();
    void OnClosing();
    void ExportButton_Click();
    void CloseButton_Click();
    void OnExportNormalsCheckedChanged();
    void OnExportUVsCheckedChanged();
    void ApplyPreset(const char* name); // one of kExportPresets
    void LPMeshPreset_Click();
    void HPMeshPreset_Click();
    void UpdateTangentBasisEnabled();

    // The worker.
    void ExportProc(ExportRequest request);
    // Joins a worker that has already handed its run back (dialog's thread).
    void JoinEndedWorker();

    std::wstring m_strFile;
    ExpInterface* m_pExpInterface = nullptr;
    Interface* m_pInterface = nullptr;
    bool m_bExportSelected = false;
    bool m_bExportWithUserIntervention = true;
    const INodeTab* m_pNodesToExport = nullptr;
    std::unique_ptr<QuorvelC_SDK_106::IProgressCallback> m_pCallback;

    mutable std::mutex m_lock;
    // Guarded by m_lock: the running worker (null when idle), the worker that
    // has ended but is not joined yet, the stop request, the closing flag.
    std::unique_ptr<std::thread> m_thread;
    std::unique_ptr<std::thread> m_endedThread;
    bool m_bAborted = false;
    bool m_bClosing = false;
    // The last report shown: its percentage and when it was relayed.
    int m_shownPercent = -1;
    std::chrono::steady_clock::time_point m_shownAt;

    // The snapshot the worker reads (written only while no run is active).
    bool m_bExportUVs = false;
    bool m_bExportNormals = false;
    bool m_bSmoothNormals = false;
    bool m_bExportTangentBasis = false;
    bool m_bExportCage = false;
    bool m_bExportVCols = false;

    // Runs the worker's calls on the dialog's thread.
    DialogCallRelay* relay = nullptr;

    // Dialog's thread only.
    ExportWork work;
    ErrorBox errorBox;
    bool loaded = false;
    bool closingHandled = false;
    bool inClosing = false;
    int notifyDepth = 0;        // inside Notify's processing of pending events
    bool closeDeferred = false;  // a closing arrived there; it runs once Notify returns
};

} // namespace Quorvel_3dsmax_sbm_exporter
