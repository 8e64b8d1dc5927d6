// Runs started, stopped and ended through the dialog, with scripted work.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptedWork.h"
#include "WinApiTesting.h"
#include "exporter/dialog/MainDlg.h"

using Quorvel_3dsmax_sbm_exporter::MainDlg;

namespace dialogtest {
namespace {

// Drives a real MainDlg whose work is a script and checks what the dialog shows against what the
// work noted in a shared Record. A test makes a script, builds the dialog through Make, starts a
// run by a click or by exec(), and waits for the worker with WaitUntil before it looks at the log,
// the button and the message boxes. The Record is held by shared pointer, since the work and the
// test both use it. The interface and core objects in args go to the dialog as pointers, so they
// live in the fixture and outlast a dialog local to a test.
struct RunsTest : ::testing::Test {
    DialogArguments args;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    // Built from args.file, so it must stay declared after args: members are initialised in the
    // order of their declaration.
    std::wstring startLine = L"- Meshes will be exported to " + args.file + L"\n";

    // Taking the boxes empties the recorder, so those of an earlier test are not counted in this
    // one.
    void SetUp() override { winapi::TakeMessageBoxes(); }

    // Hands over the record the fixture holds at this moment: a test that wants fresh counts must
    // replace record before it calls Make. With interactive false the dialog starts its run and
    // closes without a click.
    std::unique_ptr<MainDlg> Make(Script script, bool interactive) {
        return std::make_unique<MainDlg>(args.file.c_str(), &args.ei, args.core, false, interactive, nullptr,
                                         MakeWork(std::move(script), record));
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
};

// Work that does not end by itself, for tests that stop it through the dialog; the pause spaces
// its steps half a millisecond apart.
Script Endless() {
    Script script;
    script.endless = true;
    script.pause = std::chrono::microseconds(500);
    return script;
}

TEST_F(RunsTest, ExportTwiceStopsTheRunAndEachStartRestartsTheLog) {
    auto dlg = Make(Endless(), true);
    dlg->show();
    dlg->ExportUVsChk->setChecked(true);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Click(dlg->ExportButton);
        EXPECT_EQ(dlg->ExportButton->text(), "&Stop");
        EXPECT_TRUE(dlg->IsRunning());
        EXPECT_TRUE(dlg->toolStripProgressBar1->isVisible());
        EXPECT_TRUE(dlg->toolStripStatusLabel1->isVisible());
        ASSERT_TRUE(WaitUntil([&] { return record->reports >= 2 * run; }));
        EXPECT_EQ(dlg->toolStripStatusLabel1->text(), "Adding mesh step");
        // Changed while the run is going, to show that a run keeps the options it started with.
        // Run 1 started unchecked and records false although the box is now checked; run 2 starts
        // checked and records true although the box is cleared here.
        dlg->ExportNormalsChk->setChecked(run == 1);  // only the next run sees it
        // The same button that started the run now asks it to stop. The worker still has to
        // notice, hence the wait for IsRunning() to turn false before the button and the log are
        // checked.
        Click(dlg->ExportButton);
        ASSERT_TRUE(WaitUntil([&] { return !dlg->IsRunning(); }));
        EXPECT_EQ(dlg->ExportButton->text(), "&Export");
        EXPECT_FALSE(dlg->toolStripProgressBar1->isVisible());
        EXPECT_FALSE(dlg->toolStripStatusLabel1->isVisible());
        EXPECT_TRUE(record->stopped);
        EXPECT_EQ(record->ended, run);
        EXPECT_TRUE(record->last.options.exportUVs);
        EXPECT_EQ(record->last.options.exportNormals, run == 2);
        // Compared whole, not searched: had the second start appended to the log, the start line
        // would be there twice. The last line is written by the work after it was stopped, and
        // must still arrive.
        EXPECT_EQ(dlg->GetLogText(), startLine + L"- Last line of the run\n");
    }
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty()) << "a stopped run shows no error";
    dlg->close();
}

TEST_F(RunsTest, ClosingDuringARunWaitsForTheWorkerAndServesItsLastLines) {
    auto dlg = Make(Endless(), true);
    dlg->show();
    Click(dlg->ExportButton);
    ASSERT_TRUE(WaitUntil([&] { return record->reports >= 2; }));
    // There is no wait between this click and the checks below, so they hold only if closing
    // returns after the worker has ended and its last line has reached the log.
    Click(dlg->CloseButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_EQ(record->ended, 1);
    EXPECT_EQ(dlg->GetLogText(), startLine + L"- Last line of the run\n");
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
}

TEST_F(RunsTest, ProgressBarShowsThePercentModuloAHundred) {
    auto dlg = Make({}, true);
    dlg->show();
    struct Case {
        const wchar_t* text;
        int pct;
        QString shown;
        int value;
    };
    for (const Case& c : {Case{L"Writing", 99, "Writing", 99}, Case{L"Done", 100, "Done", 0},
                          Case{nullptr, 1, "", 1}, Case{L"Start", 0, "Start", 0},
                          // Not text at all: shown with replacement characters, no crash.
                          Case{L"bad \xD800 \x110000", 255, QString::fromWCharArray(L"bad \xD800 \x110000"), 55}}) {
        std::atomic<bool> answered{false};
        bool answer = false;
        // The report comes from a second thread, as in a real run. The test's thread is also the
        // dialog's, so it waits in WaitUntil and joins once the answer is there, rather than
        // blocking in join() during the call.
        std::thread worker([&] {
            answer = dlg->NotifyFromThread(c.text, static_cast<QuorvelC_SDK_106::uint8>(c.pct));
            // Set after the plain bool answer, so that once the atomic reads true the answer can
            // be read without a lock.
            answered = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
        worker.join();
        EXPECT_TRUE(answer);
        EXPECT_EQ(dlg->toolStripStatusLabel1->text(), c.shown);
        EXPECT_EQ(dlg->toolStripProgressBar1->value(), c.value) << c.pct << " %";
    }
    // With a maximum of 100 and values taken modulo 100 the bar is never quite full: 99 shows as
    // 99, 100 falls back to 0, and 255, the largest percent a uint8 holds, shows as 55.
    EXPECT_EQ(dlg->toolStripProgressBar1->maximum(), 100);
    dlg->close();
}

TEST_F(RunsTest, WithoutInterventionTheDialogRunsOnceAndClosesItself) {
    struct Case {
        const char* name;
        Script script;
        std::string box;  // the error box's text, empty for none
        bool successLine;
    };
    Script fails;
    fails.fail = true;
    Script raisesStd;
    raisesStd.raise = [] { throw std::runtime_error("Write failed: disk full"); };
    Script raisesOther;
    // An int is not a std::exception and carries no text, so the dialog has to fall back on a
    // fixed message.
    raisesOther.raise = [] { throw 7; };
    const Case cases[] = {
        {"succeeds", Script{}, "", true},
        {"fails", fails, "Cannot write the file", false},
        {"raises a standard exception", raisesStd, "Write failed: disk full", false},
        {"raises something else", raisesOther, "Unexpected exception", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = std::make_shared<Record>();
        auto dlg = Make(c.script, false);
        QTimer guard;
        guard.setSingleShot(true);
        // exec() blocks until the dialog closes. If that does not happen within ten seconds, this
        // records the failure and ends the loop, so the test fails instead of hanging.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the dialog did not close by itself";
            dlg->done(0);
        });
        guard.start(10000);
        dlg->exec();
        guard.stop();
        EXPECT_EQ(record->runs, 1);
        EXPECT_EQ(record->ended, 1);
        EXPECT_FALSE(dlg->IsRunning());
        const std::wstring log = dlg->GetLogText();
        // rfind with position 0 can match at the very start alone, so this asks whether the log
        // begins with the start line.
        EXPECT_EQ(log.rfind(startLine, 0), 0u);
        EXPECT_EQ(log.find(L"- The scene was exported successfully.\n") != std::wstring::npos, c.successLine);
        const auto boxes = winapi::TakeMessageBoxes();
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
        }
    }
}

TEST_F(RunsTest, WithoutInterventionTheDialogClosesOnlyOnceTheErrorBoxIsClosed) {
    Script fails;
    fails.fail = true;
    auto dlg = Make(fails, false);
    std::atomic<bool> shown{false}, release{false};
    // Stands in for a box the user has not closed yet: the worker stays inside it until release is
    // set.
    dlg->SetErrorBox([&](const std::wstring&) {
        shown = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    bool openWhileBoxShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Does nothing until the box is up, and nothing more once it has been released.
        if (!shown || release) return;
        QTest::qWait(20);  // the dialog keeps running its loop meanwhile
        openWhileBoxShown = dlg->isVisible();
        release = true;
    });
    poll.start(1);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the dialog did not close by itself";
        // Without this the worker would go on waiting in the error box and its run could not end.
        release = true;
        dlg->done(0);
    });
    guard.start(10000);
    dlg->exec();
    EXPECT_TRUE(openWhileBoxShown);
    EXPECT_TRUE(release);
    EXPECT_FALSE(dlg->IsRunning());
}

TEST_F(RunsTest, TheErrorBoxIsShownOnTheWorkerWhileTheDialogStaysResponsive) {
    Script fails;
    fails.fail = true;
    auto dlg = Make(fails, true);
    std::atomic<bool> shown{false}, release{false};
    std::thread::id boxThread;
    std::wstring boxText;
    dlg->SetErrorBox([&](const std::wstring& text) {
        boxThread = std::this_thread::get_id();
        boxText = text;
        // Set last: the test reads boxThread and boxText, which are not atomic, after it has seen
        // shown turn true.
        shown = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    dlg->show();
    Click(dlg->ExportButton);
    ASSERT_TRUE(WaitUntil([&] { return shown.load(); }));
    EXPECT_NE(boxThread, std::this_thread::get_id());
    EXPECT_EQ(boxText, L"Cannot write the file");
    Click(dlg->ExportVColsChk);  // the dialog's thread answers the user meanwhile
    EXPECT_TRUE(dlg->ExportVColsChk->isChecked());
    // The run is not over while its error box is open, so the button still offers Stop.
    EXPECT_EQ(dlg->ExportButton->text(), "&Stop");
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return !dlg->IsRunning(); }));
    EXPECT_EQ(dlg->ExportButton->text(), "&Export");
    EXPECT_TRUE(dlg->isVisible()) << "a failed run leaves the dialog open and idle";
    dlg->close();
}

// The file, the interface and the core are each passed as null in turn, with the other two valid,
// so each refusal is due to one argument. The null before the work is passed by the other tests
// too and is accepted.
TEST(MainDlgArguments, NullArgumentsAreRefused) {
    DialogArguments args;
    auto work = MakeWork({}, std::make_shared<Record>());
    const wchar_t* file = args.file.c_str();
    EXPECT_THROW(MainDlg(nullptr, &args.ei, args.core, false, true, nullptr, work), std::invalid_argument);
    EXPECT_THROW(MainDlg(file, nullptr, args.core, false, true, nullptr, work), std::invalid_argument);
    EXPECT_THROW(MainDlg(file, &args.ei, nullptr, false, true, nullptr, work), std::invalid_argument);
}

} // namespace
} // namespace dialogtest
