/*
 * Drives the core interface as a plug-in would and reads back through Core() what was recorded.
 * Core() is one shared object, so the fixture resets it around each test. One test runs a progress
 * session with a scripted cancel, the other calls in from a second thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "max/CoreInterface.h"

namespace {

using maxhost::Core;
using maxhost::ProgressEvent;

class CoreInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { Core().Reset(); }
    void TearDown() override { Core().Reset(); }
};

struct Work {
    Interface* ip;
    std::vector<BOOL> cancels;
    bool openWhileRunning = false;
};

// Reports 0, 25, 50 and 75 percent and asks for cancel after each. The 7 is only a marker to find
// again in ProgressResults.
DWORD WINAPI RunWork(LPVOID arg) {
    auto* work = static_cast<Work*>(arg);
    work->openWhileRunning = Core().ProgressOpen();
    for (int i = 0; i < 4; ++i) {
        work->ip->ProgressUpdate(i * 25, TRUE, L"step");
        work->cancels.push_back(work->ip->GetCancel());
    }
    return 7;
}

TEST_F(CoreInterfaceTest, ProgressRunsTheWorkBeforeReturningAndCancelIsScripted) {
    Interface* ip = GetCOREInterface();
    ASSERT_EQ(ip, static_cast<Interface*>(GetCOREInterface7()));
    Work work{ip, {}};
    // The third query and those after it answer TRUE, hence FALSE, FALSE, TRUE, TRUE.
    Core().CancelAtQuery(3);
    EXPECT_TRUE(ip->ProgressStart(L"Title", TRUE, RunWork, &work));
    ip->ProgressEnd();

    EXPECT_TRUE(work.openWhileRunning);
    EXPECT_FALSE(Core().ProgressOpen());
    EXPECT_EQ(work.cancels, (std::vector<BOOL>{FALSE, FALSE, TRUE, TRUE}));
    EXPECT_EQ(Core().CancelQueries(), 4);
    EXPECT_EQ(Core().ProgressResults(), std::vector<DWORD>{7});
    const auto events = Core().ProgressEvents();
    // One start, four updates and one end; update i sits at index i + 1, so events[4] is 75
    // percent.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, ProgressEvent::Start);
    EXPECT_EQ(events[0].text, L"Title");
    EXPECT_TRUE(events[0].flag);
    EXPECT_EQ(events[4].kind, ProgressEvent::Update);
    EXPECT_EQ(events[4].percent, 75);
    EXPECT_EQ(events[4].text, L"step");
    EXPECT_EQ(events[5].kind, ProgressEvent::End);

    ip->SetCancel(FALSE);
    EXPECT_FALSE(ip->GetCancel()) << "clearing the request ends the script";
}

TEST_F(CoreInterfaceTest, CallsFromAnotherThreadAreRecorded) {
    Core().SetTime(160);
    Core().GetSceneObject().CreateNode(L"n");
    std::thread worker([] {
        Interface7* ip = GetCOREInterface7();
        ip->RedrawViews(ip->GetTime(), REDRAW_NORMAL);
        struct Count : ITreeEnumProc {
            int n = 0;
            int callback(INode*) override { return ++n, TREE_CONTINUE; }
        } count;
        ip->GetScene()->EnumTree(&count);
        // The node count travels out as the percent, to be read after the join.
        ip->ProgressUpdate(count.n);
    });
    worker.join();
    ASSERT_EQ(Core().RedrawCount(), 1);
    EXPECT_EQ(Core().Redraws()[0].time, 160);
    EXPECT_EQ(Core().Redraws()[0].flags, REDRAW_NORMAL);
    EXPECT_EQ(Core().ProgressEvents().at(0).percent, 1);

    Core().Reset();
    EXPECT_EQ(GetCOREInterface()->GetTime(), 0);
    EXPECT_TRUE(Core().GetSceneObject().Nodes().empty());
    EXPECT_EQ(Core().RedrawCount(), 0);
}

} // namespace
