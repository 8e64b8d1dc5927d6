// The export dialog's controls: what they are, where they stand, their texts,
// tool tips, start states and tab order.

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "exporter/dialog/MainDlg.h"
#include "exporter/ExportPresets.h"

namespace Quorvel_3dsmax_sbm_exporter {

namespace {

QString Wide(const wchar_t* text) { return QString::fromWCharArray(text); }

// The tangent basis tool tip, assembled from its pieces.
QString TangentBasisToolTip() {
    const QString quote = QStringLiteral("\"");
    return QStringLiteral("Export tangent basis for bump mapping. Notice you need to enable the ") + quote +
           QStringLiteral("export UVs") + quote + QStringLiteral(" and ") + quote + QStringLiteral("export normals") +
           quote + QStringLiteral(" to check this option");
}

// One option check box of the Options group.
struct OptionBox {
    // A pointer to member, so that a table row can name the MainDlg field its box belongs to; the
    // loop in BuildControls stores the new box there through `this->*box.field`.
    QCheckBox* MainDlg::*field;
    const char* objectName;
    const char* text;
    // Column comes before row here, while QGridLayout::addWidget takes the row first. "Export
    // normals" with 1, 0 therefore stands in the right column of the top row.
    int column;
    int row;
    // Start state only. Tangent basis and smooth normals begin disabled, the other four boxes
    // enabled.
    bool enabled;
    // An empty string, as for the vertex colors box, means that no tool tip appears.
    QString toolTip;
};

} // namespace

// Fills in the control pointers, which are null until this has run. Each control is created with
// the dialog, a group box or the status bar as its parent, so Qt destroys it along with the dialog
// and the pointer fields must not be deleted by hand.
void MainDlg::BuildControls() {
    setObjectName(QStringLiteral("MainDlg"));
    setWindowTitle(QStringLiteral("Quorvel SBM Exporter"));
    // CustomizeWindowHint drops the default title bar set, so just the buttons listed here appear:
    // system menu and close, with no minimize, maximize or help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The size is set before anything else is laid out; the centring at the end reads it back
    // through width() and height().
    setFixedSize(424, 512);
    setSizeGripEnabled(false);
    // palette() gives a const reference, so the colour is changed on a copy and put back with
    // setPalette. Child widgets without a palette of their own inherit it.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(230, 230, 250));  // Lavender
    setPalette(background);
    setAutoFillBackground(true);

    const QPixmap logo(QStringLiteral(":/exporter/logo.png"));
    setWindowIcon(QIcon(logo));

    // Two nested layouts: `outer` has no margins, so the status bar added to it last reaches the
    // dialog's edges, while `content` keeps the other controls 12 pixels from the sides, leaving
    // them 400 of the 424 pixels. The stretch of 1 gives `content` the height the status bar does
    // not need.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 8, 12, 8);
    content->setSpacing(6);
    outer->addLayout(content, 1);

    pictureBox1 = new QLabel(this);
    pictureBox1->setObjectName(QStringLiteral("pictureBox1"));
    pictureBox1->setPixmap(logo);
    pictureBox1->setAlignment(Qt::AlignCenter);
    pictureBox1->setFocusPolicy(Qt::NoFocus);
    content->addWidget(pictureBox1);

    AboutLabel = new QLabel(this);
    AboutLabel->setObjectName(QStringLiteral("AboutLabel"));
    AboutLabel->setAlignment(Qt::AlignCenter);
    AboutLabel->setAttribute(Qt::WA_TranslucentBackground);
    content->addWidget(AboutLabel);

    groupBox1 = new QGroupBox(QStringLiteral("Options"), this);
    groupBox1->setObjectName(QStringLiteral("groupBox1"));
    auto* options = new QGridLayout(groupBox1);
    // One row for each box, in the field order of OptionBox. A new option needs its MainDlg field,
    // a free grid cell and a place in the tab order below.
    const OptionBox boxes[] = {
        {&MainDlg::ExportUVsChk, "ExportUVsChk", "Export UVs", 0, 0, true,
         QStringLiteral("Check it to export the mesh's UVs to disk")},
        {&MainDlg::ExportNormalsChk, "ExportNormalsChk", "Export normals", 1, 0, true,
         QStringLiteral("Check this to export the mesh's vertex normals to disk")},
        {&MainDlg::ExportTangentBasisChk, "ExportTangentBasisChk", "Export tangent basis", 0, 1, false,
         TangentBasisToolTip()},
        {&MainDlg::SmoothNormalsChk, "SmoothNormalsChk", "Smooth normals", 1, 1, false,
         QStringLiteral("Check it to average the vertex normals of the exported meshes")},
        {&MainDlg::ExportCageChk, "ExportCageChk", "Export cage", 0, 2, true,
         QStringLiteral("Export cage data ( projection modifier in 3dsmax ) to limit ray distance in Quorvel")},
        {&MainDlg::ExportVColsChk, "ExportVColsChk", "Export vertex colors", 1, 2, true, QString()},
    };
    for (const OptionBox& box : boxes) {
        auto* check = new QCheckBox(QString::fromUtf8(box.text), groupBox1);
        check->setObjectName(QString::fromUtf8(box.objectName));
        check->setChecked(false);
        check->setEnabled(box.enabled);
        check->setToolTip(box.toolTip);
        options->addWidget(check, box.row, box.column);
        this->*box.field = check;
    }
    content->addWidget(groupBox1);

    groupBox3 = new QGroupBox(QStringLiteral("Presets"), this);
    groupBox3->setObjectName(QStringLiteral("groupBox3"));
    auto* presets = new QVBoxLayout(groupBox3);
    // FindExportPreset returns null for an unknown name and the result is dereferenced at once, so
    // "high" and "low" must stay in kExportPresets. The lookup makes the button's text follow the
    // preset table: "high" gives "High definition mesh".
    HPMeshPreset = new QPushButton(QString::fromUtf8(FindExportPreset("high")->label), groupBox3);
    HPMeshPreset->setObjectName(QStringLiteral("HPMeshPreset"));
    LPMeshPreset = new QPushButton(QString::fromUtf8(FindExportPreset("low")->label), groupBox3);
    LPMeshPreset->setObjectName(QStringLiteral("LPMeshPreset"));
    presets->addWidget(HPMeshPreset);
    presets->addWidget(LPMeshPreset);
    content->addWidget(groupBox3);

    groupBox2 = new QGroupBox(QStringLiteral("Log"), this);
    groupBox2->setObjectName(QStringLiteral("groupBox2"));
    auto* logLayout = new QVBoxLayout(groupBox2);
    LogText = new QPlainTextEdit(groupBox2);
    LogText->setObjectName(QStringLiteral("LogText"));
    LogText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogText->setFrameStyle(QFrame::Box | QFrame::Plain);
    LogText->setLineWidth(1);
    LogText->setContextMenuPolicy(Qt::NoContextMenu);
    LogText->installEventFilter(this);  // keyboard shortcuts off
    logLayout->addWidget(LogText);
    // Alone among the items of `content` this one has a stretch factor, so the log box takes the
    // height left over by the others.
    content->addWidget(groupBox2, 1);

    auto* buttons = new QHBoxLayout;
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    ExportButton = new QPushButton(QStringLiteral("&Export"), this);
    ExportButton->setObjectName(QStringLiteral("ExportButton"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter pressed in
    // another control would then click one of them, possibly starting an export.
    for (QPushButton* button : {CloseButton, ExportButton, HPMeshPreset, LPMeshPreset}) button->setAutoDefault(false);
    buttons->addWidget(CloseButton);
    buttons->addStretch(1);
    buttons->addWidget(ExportButton);
    content->addLayout(buttons);

    statusStrip1 = new QStatusBar(this);
    statusStrip1->setObjectName(QStringLiteral("statusStrip1"));
    statusStrip1->setSizeGripEnabled(false);
    toolStripStatusLabel1 = new QLabel(statusStrip1);
    toolStripStatusLabel1->setObjectName(QStringLiteral("toolStripStatusLabel1"));
    toolStripProgressBar1 = new QProgressBar(statusStrip1);
    toolStripProgressBar1->setObjectName(QStringLiteral("toolStripProgressBar1"));
    // The bar counts in whole percent, 0 to 100.
    toolStripProgressBar1->setRange(0, 100);
    toolStripProgressBar1->setValue(0);
    toolStripProgressBar1->setFixedSize(150, 16);
    toolStripProgressBar1->setTextVisible(false);
    statusStrip1->addWidget(toolStripStatusLabel1, 1);
    statusStrip1->addPermanentWidget(toolStripProgressBar1);
    // An explicit hide() is remembered by Qt, so showing the dialog does not bring these two up
    // with the other children; they need their own show().
    toolStripStatusLabel1->hide();
    toolStripProgressBar1->hide();
    outer->addWidget(statusStrip1);

    // Options group, Log group, Export, Close, then the Presets group.
    QWidget* order[] = {ExportUVsChk, ExportNormalsChk, ExportTangentBasisChk, SmoothNormalsChk, ExportCageChk,
                        ExportVColsChk, LogText, ExportButton, CloseButton, HPMeshPreset, LPMeshPreset};
    // Each call places the second widget right after the first, so the pairs must be linked from
    // front to back: 11 widgets take 10 calls, starting with ExportUVsChk to ExportNormalsChk.
    // Export comes before Close here although it stands to its right.
    for (std::size_t k = 1; k < std::size(order); ++k) setTabOrder(order[k - 1], order[k]);

    // Connected after all controls exist and have their start states, so building the dialog
    // triggers no handler. Passing `this` as the context object ends the connections when the
    // dialog is destroyed.
    connect(ExportButton, &QPushButton::clicked, this, [this] { ExportButton_Click(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButton_Click(); });
    // toggled, unlike clicked, is also emitted when code changes the box through setChecked, so
    // these two handlers run for options set by a caller as well as by the user.
    connect(ExportNormalsChk, &QCheckBox::toggled, this, [this] { OnExportNormalsCheckedChanged(); });
    connect(ExportUVsChk, &QCheckBox::toggled, this, [this] { OnExportUVsCheckedChanged(); });
    connect(LPMeshPreset, &QPushButton::clicked, this, [this] { LPMeshPreset_Click(); });
    connect(HPMeshPreset, &QPushButton::clicked, this, [this] { HPMeshPreset_Click(); });

    // primaryScreen() is null when no screen is present; the dialog then keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half the size is taken off the centre to get the top left corner. For an available area
        // of 1920 x 1040 at the origin the centre is (959, 519), and subtracting (212, 256) gives
        // (747, 263).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void MainDlg::PutAboutLabel() {
    // The two-argument arg() replaces both markers in one pass, so a percent sign inside the title
    // would not be taken for a marker.
    AboutLabel->setText(QStringLiteral("%1 v%2").arg(Wide(kTitle), Wide(kVersion)));
}

} // namespace Quorvel_3dsmax_sbm_exporter
