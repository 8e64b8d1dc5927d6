// The export dialog's run: starting and stopping the worker, the calls the
// worker makes onto the dialog's thread, and closing while it runs.

#include "exporter/dialog/MainDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <exception>
#include <stdexcept>

#include "WinApi.h"
#include "exporter/dialog/DialogCallRelay.h"
#include "exporter/dialog/MyQVCallback.h"
#include "exporter/ExportPresets.h"
#include "quorvel/sdk/CurrentError.h"

namespace Quorvel_3dsmax_sbm_exporter {

namespace {

QString Wide(const wchar_t* text) { return text != nullptr ? QString::fromWCharArray(text) : QString(); }

void ShowErrorBox(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}

} // namespace

MainDlg::MainDlg(const MCHAR* name, ExpInterface* ei, Interface* i, bool exportSelected,
                 bool exportWithUserIntervention, const INodeTab* nodesToExport, ExportWork work)
    : QDialog(nullptr), work(std::move(work)), errorBox(ShowErrorBox) {
    BuildControls();
    relay = new DialogCallRelay(this);
    if (name == nullptr) throw std::invalid_argument("Don't pass a NULL filename!");
    if (ei == nullptr) throw std::invalid_argument("Don't pass a NULL export interface!");
    if (i == nullptr) throw std::invalid_argument("Don't pass a NULL max interface!");
    m_strFile = name;
    m_pExpInterface = ei;
    m_pInterface = i;
    m_bExportSelected = exportSelected;
    m_bExportWithUserIntervention = exportWithUserIntervention;
    m_pNodesToExport = nodesToExport;
    InitCallback();
    PutAboutLabel();
    LogText->setPlainText(QStringLiteral("- Meshes will be exported to ") + QString::fromStdWString(m_strFile) +
                          QStringLiteral("\n"));
}

MainDlg::~MainDlg() {
    // A dialog destroyed without being closed still lets its worker end.
    if (!closingHandled) OnClosing();
    JoinEndedWorker();
}

void MainDlg::InitCallback() { m_pCallback = std::make_unique<MyQVCallback>(this); }

std::wstring MainDlg::GetLogText() const { return LogText->toPlainText().toStdWString(); }

bool MainDlg::IsRunning() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_thread != nullptr;
}

// Each report shown is a round trip to the dialog's thread, which a run of
// many small meshes would spend its time on: a report is shown when its
// percentage differs from the last one shown, or when that one has been up
// for a tenth of a second. The stop request is looked at on every report.
bool MainDlg::NotifyFromThread(const wchar_t* text, QuorvelC_SDK_106::uint8 pct) {
    constexpr auto kShownFor = std::chrono::milliseconds(100);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_bAborted) return false;
        const auto now = std::chrono::steady_clock::now();
        if (pct == m_shownPercent && now - m_shownAt < kShownFor) return true;
        m_shownPercent = pct;
        m_shownAt = now;
    }
    relay->Run([this, text, pct] { Notify(text, pct); });
    return true;
}

void MainDlg::WarnFromThread(const wchar_t* text) {
    const std::wstring line = text != nullptr ? text : L"";
    relay->Run([this, &line] { Warn(line); });
}

void MainDlg::FinishExportationFromThread() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_bClosing) {
            m_endedThread = std::move(m_thread);  // the closing dialog waits for exactly this
            return;
        }
    }
    relay->Run([this] { FinishExportation(); });
}

void MainDlg::Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 pct) {
    toolStripStatusLabel1->setText(Wide(text));
    toolStripProgressBar1->setValue(pct % 100);
    // A closing that arrives while pending events are processed here cannot
    // wait for the worker (the worker waits for this call): it is deferred
    // until this call has returned.
    ++notifyDepth;
    QCoreApplication::processEvents();
    --notifyDepth;
    if (notifyDepth == 0 && closeDeferred) {
        closeDeferred = false;
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
}

void MainDlg::Warn(const std::wstring& text) {
    LogText->moveCursor(QTextCursor::End);
    LogText->insertPlainText(QStringLiteral("- ") + QString::fromStdWString(text) + QStringLiteral("\n"));
}

void MainDlg::FinishExportation() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ExportButton->setText(QStringLiteral("&Export"));
        toolStripProgressBar1->hide();
        toolStripStatusLabel1->hide();
        m_endedThread = std::move(m_thread);
        m_bAborted = false;
    }
    if (!m_bExportWithUserIntervention) close();
}

void MainDlg::OnExportNormalsCheckedChanged() {
    SmoothNormalsChk->setEnabled(ExportNormalsChk->isChecked());
    if (!ExportNormalsChk->isChecked()) ExportTangentBasisChk->setChecked(false);
    UpdateTangentBasisEnabled();
}

void MainDlg::OnExportUVsCheckedChanged() {
    if (!ExportUVsChk->isChecked()) ExportTangentBasisChk->setChecked(false);
    UpdateTangentBasisEnabled();
}

void MainDlg::UpdateTangentBasisEnabled() {
    ExportTangentBasisChk->setEnabled(ExportUVsChk->isChecked() && ExportNormalsChk->isChecked());
}

void MainDlg::ApplyPreset(const char* name) {
    const ExportPreset* preset = FindExportPreset(name);
    if (preset == nullptr) return;
    const ExportOptions& o = preset->options;
    // In the order the boxes depend on each other: what enables a box first.
    ExportUVsChk->setChecked(o.exportUVs);
    ExportNormalsChk->setChecked(o.exportNormals);
    SmoothNormalsChk->setChecked(o.smoothNormals);
    ExportTangentBasisChk->setChecked(o.exportTangentBasis);
    ExportCageChk->setChecked(o.exportCage);
    ExportVColsChk->setChecked(o.exportVCols);
}

void MainDlg::LPMeshPreset_Click() { ApplyPreset("low"); }

void MainDlg::HPMeshPreset_Click() { ApplyPreset("high"); }

void MainDlg::ExportButton_Click() {
    JoinEndedWorker();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_thread != nullptr) {
        m_bAborted = true;  // Stop
        return;
    }
    m_bExportUVs = ExportUVsChk->isChecked();
    m_bExportNormals = ExportNormalsChk->isChecked();
    m_bSmoothNormals = SmoothNormalsChk->isChecked();
    m_bExportTangentBasis = ExportTangentBasisChk->isChecked();
    m_bExportCage = ExportCageChk->isChecked();
    m_bExportVCols = ExportVColsChk->isChecked();
    toolStripProgressBar1->show();
    toolStripStatusLabel1->show();
    ExportButton->setText(QStringLiteral("&Stop"));
    LogText->clear();
    Warn(L"Meshes will be exported to " + m_strFile);

    ExportRequest request;
    request.fileName = m_strFile;
    request.expInterface = m_pExpInterface;
    request.coreInterface = m_pInterface;
    request.exportSelected = m_bExportSelected;
    request.nodesToExport = m_pNodesToExport;
    request.options.exportUVs = m_bExportUVs;
    request.options.exportNormals = m_bExportNormals;
    request.options.smoothNormals = m_bSmoothNormals;
    request.options.exportTangentBasis = m_bExportTangentBasis;
    request.options.exportCage = m_bExportCage;
    request.options.exportVCols = m_bExportVCols;
    m_thread = std::make_unique<std::thread>([this, request = std::move(request)] { ExportProc(request); });
}

void MainDlg::CloseButton_Click() { close(); }

void MainDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded) {
        loaded = true;
        OnFormLoad();
    }
}

void MainDlg::OnFormLoad() {
    if (!m_bExportWithUserIntervention) ExportButton_Click();
}

void MainDlg::done(int result) {
    if (notifyDepth > 0) {
        // Inside Notify: stop the run now, close once Notify has returned.
        std::lock_guard<std::mutex> lock(m_lock);
        m_bAborted = true;
        closeDeferred = true;
        return;
    }
    if (inClosing) return;  // the closing under way ends the dialog
    if (!closingHandled) {
        inClosing = true;
        OnClosing();
        inClosing = false;
    }
    QDialog::done(result);
}

void MainDlg::OnClosing() {
    closingHandled = true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bAborted = true;
        m_bClosing = true;
    }
    // Serve the worker's last calls until it has handed its run back. The
    // wait is an event loop of its own that also delivers posted events
    // directly: closing is often itself the handling of a posted event, and
    // calls posted before it began would otherwise wait until it ends.
    QEventLoop waiting;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &waiting, [this, &waiting] {
        QCoreApplication::sendPostedEvents();
        if (!IsRunning()) waiting.quit();
    });
    poll.start(1);
    if (IsRunning()) waiting.exec();
    // The worker is joined later (next run, destruction): this may run inside
    // its last call (FinishExportation closing the dialog), which it waits for.
}

void MainDlg::JoinEndedWorker() {
    std::unique_ptr<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ended = std::move(m_endedThread);
    }
    if (ended != nullptr && ended->joinable()) ended->join();
}

bool MainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LogText && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            event->accept();
            return true;  // the log box takes no keyboard shortcuts
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MainDlg::ExportProc(ExportRequest request) {
    ExportResult result;
    bool reportedEnd = false;
    try {
        result = work(request, m_pCallback.get(), [this](const std::wstring& line) { WarnFromThread(line.c_str()); });
        reportedEnd = true;  // the work ends with its own empty report
    } catch (...) {
        result.failed = true;
        result.error = QuorvelC_SDK_106::CurrentErrorWide(L"Unexpected exception");
    }
    if (!reportedEnd) m_pCallback->Notify(L"", 0);
    if (result.failed) {
        bool aborted = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            aborted = m_bAborted;
        }
        if (!aborted) {
            try {
                errorBox(result.error);
            } catch (...) {
            }
        }
    }
    FinishExportationFromThread();
}

} // namespace Quorvel_3dsmax_sbm_exporter
