// The option dependencies and the two presets, clicked as the user would.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ScriptedWork.h"
#include "exporter/dialog/MainDlg.h"

using Quorvel_3dsmax_sbm_exporter::MainDlg;

namespace dialogtest {
namespace {

struct OptionsTest : ::testing::Test {
    DialogArguments args;
    MainDlg dlg{args.file.c_str(), &args.ei, args.core, false, true, nullptr, MakeWork({}, std::make_shared<Record>())};

    void SetUp() override {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    void TearDown() override { dlg.close(); }

    // A full click (press, release, toggle), as the user's; clicks in quick
    // succession through QTest could be taken for double clicks.
    static void Click(QAbstractButton* button) { button->click(); }

    // Checked and enabled states of UVs, normals, tangent basis, smooth, cage, colours.
    std::string States() const {
        std::string s;
        for (const QCheckBox* box : {dlg.ExportUVsChk, dlg.ExportNormalsChk, dlg.ExportTangentBasisChk,
                                     dlg.SmoothNormalsChk, dlg.ExportCageChk, dlg.ExportVColsChk}) {
            s += box->isChecked() ? 'X' : '.';
            s += box->isEnabled() ? ' ' : '-';
        }
        return s;
    }
};

TEST_F(OptionsTest, NormalsAndUVsGateTangentBasisAndSmoothing) {
    EXPECT_EQ(States(), ". . .-.-. . ");
    Click(dlg.ExportNormalsChk);
    EXPECT_EQ(States(), ". X .-. . . ");  // smoothing enabled, tangent basis still needs UVs
    Click(dlg.ExportUVsChk);
    EXPECT_EQ(States(), "X X . . . . ");
    Click(dlg.ExportTangentBasisChk);
    Click(dlg.SmoothNormalsChk);
    EXPECT_EQ(States(), "X X X X . . ");
    Click(dlg.ExportNormalsChk);  // tangent basis unchecked and off; smoothing off but still checked
    EXPECT_EQ(States(), "X . .-X-. . ");
    Click(dlg.ExportNormalsChk);
    Click(dlg.ExportTangentBasisChk);
    Click(dlg.ExportUVsChk);  // unchecking UVs also drops the tangent basis
    EXPECT_EQ(States(), ". X .-X . . ");
}

TEST_F(OptionsTest, Presets) {
    Click(dlg.ExportVColsChk);
    Click(dlg.LPMeshPreset);
    EXPECT_EQ(States(), "X X X . X . ");
    Click(dlg.SmoothNormalsChk);
    Click(dlg.HPMeshPreset);
    EXPECT_EQ(States(), ". X .-. . . ");
    Click(dlg.LPMeshPreset);
    EXPECT_EQ(States(), "X X X . X . ");
}

} // namespace
} // namespace dialogtest
