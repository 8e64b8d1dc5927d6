// What the dialog shows at start.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ScriptedWork.h"
#include "exporter/dialog/MainDlg.h"

using Quorvel_3dsmax_sbm_exporter::MainDlg;

namespace dialogtest {
namespace {

// Gives each test a fresh dialog over scripted work. The order of the members matters: dlg is
// built from args and record, so they come first and are destroyed after it.
struct LayoutTest : ::testing::Test {
    DialogArguments args;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // The empty braces make a default Script, so a run, if one were started, would give three
    // reports without pause and end as written.
    MainDlg dlg{args.file.c_str(), &args.ei, args.core, false, true, nullptr, MakeWork({}, record)};
};

TEST_F(LayoutTest, WindowTextsAndStartState) {
    EXPECT_EQ(dlg.windowTitle(), "Quorvel SBM Exporter");
    EXPECT_EQ(dlg.size(), QSize(424, 512));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(230, 230, 250));
    EXPECT_FALSE(dlg.pictureBox1->pixmap().isNull());
    EXPECT_FALSE(dlg.windowIcon().isNull());
    EXPECT_EQ(dlg.AboutLabel->text(), "Quorvel's SBM mesh exporter for 3ds Max v3.19.3.6536");
    EXPECT_EQ(dlg.groupBox1->title(), "Options");
    EXPECT_EQ(dlg.groupBox3->title(), "Presets");
    EXPECT_EQ(dlg.groupBox2->title(), "Log");
    EXPECT_EQ(dlg.HPMeshPreset->text(), "High definition mesh");
    EXPECT_EQ(dlg.LPMeshPreset->text(), "Low definition mesh");
    EXPECT_EQ(dlg.CloseButton->text(), "&Close");
    EXPECT_EQ(dlg.ExportButton->text(), "&Export");
    EXPECT_TRUE(dlg.toolStripStatusLabel1->isHidden());
    EXPECT_TRUE(dlg.toolStripProgressBar1->isHidden());
    EXPECT_EQ(dlg.toolStripProgressBar1->size(), QSize(150, 16));
    // The log holds this one line before any export, with the path passed to the constructor.
    EXPECT_EQ(dlg.GetLogText(), L"- Meshes will be exported to " + args.file + L"\n");
    // Building the dialog must not start the work by itself.
    EXPECT_EQ(record->runs, 0);
}

TEST_F(LayoutTest, OptionBoxes) {
    struct Row {
        QCheckBox* box;
        const char* text;
        bool enabled;
        QString toolTip;
    };
    // The tangent basis needs both UVs and normals, and since those boxes start unchecked, its own
    // box starts disabled.
    const Row rows[] = {
        {dlg.ExportUVsChk, "Export UVs", true, "Check it to export the mesh's UVs to disk"},
        {dlg.ExportNormalsChk, "Export normals", true, "Check this to export the mesh's vertex normals to disk"},
        {dlg.ExportTangentBasisChk, "Export tangent basis", false,
         "Export tangent basis for bump mapping. Notice you need to enable the \"export UVs\" and "
         "\"export normals\" to check this option"},
        {dlg.SmoothNormalsChk, "Smooth normals", false,
         "Check it to average the vertex normals of the exported meshes"},
        {dlg.ExportCageChk, "Export cage", true,
         "Export cage data ( projection modifier in 3dsmax ) to limit ray distance in Quorvel"},
        {dlg.ExportVColsChk, "Export vertex colors", true, ""},
    };
    for (const Row& row : rows) {
        // Puts the box's text into any failure message, as the checks below are the same for each
        // row.
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.box->text(), row.text);
        EXPECT_FALSE(row.box->isChecked());
        EXPECT_EQ(row.box->isEnabled(), row.enabled);
        EXPECT_EQ(row.box->toolTip(), row.toolTip);
    }
    // Two columns, three rows: left column UVs, tangent basis, cage.
    dlg.show();
    // The boxes are compared with each other and not with fixed pixels, so a change of font or
    // spacing does not matter as long as the grid holds. Since x and y are relative to the parent
    // widget, the checks mean something only while the boxes share one parent.
    EXPECT_LT(dlg.ExportUVsChk->x(), dlg.ExportNormalsChk->x());
    EXPECT_EQ(dlg.ExportUVsChk->y(), dlg.ExportNormalsChk->y());
    EXPECT_LT(dlg.ExportUVsChk->y(), dlg.ExportTangentBasisChk->y());
    EXPECT_LT(dlg.ExportTangentBasisChk->y(), dlg.ExportCageChk->y());
    EXPECT_EQ(dlg.ExportCageChk->x(), dlg.ExportUVsChk->x());
    EXPECT_EQ(dlg.ExportVColsChk->x(), dlg.ExportNormalsChk->x());
    dlg.hide();
}

TEST_F(LayoutTest, TabOrder) {
    // With every option enabled, the keyboard walks options, log, Export,
    // Close, then the presets.
    dlg.ExportTangentBasisChk->setEnabled(true);
    dlg.SmoothNormalsChk->setEnabled(true);
    const QWidget* expected[] = {dlg.ExportUVsChk, dlg.ExportNormalsChk, dlg.ExportTangentBasisChk,
                                 dlg.SmoothNormalsChk, dlg.ExportCageChk, dlg.ExportVColsChk, dlg.LogText,
                                 dlg.ExportButton, dlg.CloseButton, dlg.HPMeshPreset, dlg.LPMeshPreset};
    // The walk starts on the first entry, so eleven widgets take ten steps, and checking begins
    // with the second.
    const QWidget* at = expected[0];
    for (std::size_t k = 1; k < std::size(expected); ++k) {
        // The focus chain also holds widgets that Tab passes over, such as labels, so the walk
        // steps on until one accepts focus by Tab; one that takes focus only by click is skipped
        // too. The chain is a ring, so the next widget is never null.
        do at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !(at->focusPolicy() & Qt::TabFocus));
        // The walk goes on from the widget it found, not from the expected one, so a single extra
        // stop shifts the later positions and they fail as well. The first position reported is
        // the one to look at.
        EXPECT_EQ(at, expected[k]) << "position " << k << ": " << at->objectName().toStdString();
    }
}

} // namespace
} // namespace dialogtest
