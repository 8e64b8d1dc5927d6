// Many runs in a row, with Stop and Close clicked at random moments (also
// while the dialog's thread is inside a progress report): every run must end
// idle or with the dialog closed, and nothing may hang.
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptedWork.h"
#include "WinApiTesting.h"
#include "exporter/dialog/MainDlg.h"

using Quorvel_3dsmax_sbm_exporter::MainDlg;

namespace dialogtest {
namespace {

// Ends the program with a failure when not disarmed in time: a hang cannot
// be recovered from inside the hung thread.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!wake.wait_for(lock, limit, [this] { return disarmed; })) {
                  std::fprintf(stderr, "watchdog: the dialog hung\n");
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            disarmed = true;
        }
        wake.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool disarmed = false;
    std::thread thread;
};

TEST(DialogStress, RandomStopsAndClosesNeverHang) {
    Watchdog watchdog(std::chrono::seconds(20));
    winapi::TakeMessageBoxes();
    std::mt19937 random(20261223);
    DialogArguments args;
    int closed = 0, stopped = 0, finished = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        auto record = std::make_shared<Record>();
        Script script;
        script.endless = random() % 3 != 0;
        script.steps = static_cast<int>(random() % 20);
        script.pause = std::chrono::microseconds(random() % 300);
        auto dlg = std::make_unique<MainDlg>(args.file.c_str(), &args.ei, args.core, false, true, nullptr,
                                             MakeWork(script, record));
        dlg->show();
        bool open = true;
        for (int run = 0; open && run < 3; ++run) {
            QTest::mouseClick(dlg->ExportButton, Qt::LeftButton);
            const int action = static_cast<int>(random() % 3);  // 0 Stop, 1 Close, 2 let it end (if it can)
            const int delayMs = static_cast<int>(random() % 8);
            QTimer::singleShot(delayMs, dlg.get(), [&, action] {
                if (action == 1) dlg->CloseButton->click();
                else if (action == 0 || script.endless) dlg->ExportButton->click();
            });
            ASSERT_TRUE(WaitUntil([&] { return !dlg->IsRunning() && record->ended == record->runs; }, 20));
            ASSERT_TRUE(WaitUntil([&] { return action != 1 || !dlg->isVisible(); }, 20));
            open = dlg->isVisible();
            EXPECT_EQ(dlg->ExportButton->text(), open ? "&Export" : dlg->ExportButton->text());
            (open ? (record->stopped ? stopped : finished) : closed)++;
        }
        if (open) dlg->close();
        EXPECT_FALSE(dlg->IsRunning());
    }
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
    EXPECT_GT(closed, 0);
    EXPECT_GT(stopped, 0);
    EXPECT_GT(finished, 0);
}

} // namespace
} // namespace dialogtest
