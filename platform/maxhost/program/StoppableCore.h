#pragma once

#include "common/InterruptWatch.h"
#include "max/CoreInterface.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace maxhost_tool {

// The core interface as a plug-in run by the program sees it: everything is
// the host's core interface, except that the cancel request is also set
// once a stop signal arrived (InterruptWatch), and the progress display is
// shown through `display` (may be null), whose terminal form escapes the
// names the reports carry.
class StoppableCore final : public Interface7 {
public:
    StoppableCore(maxhost::CoreInterface& core, QuorvelC_SDK_106::IProgressCallback* display,
                  const toolsupport::InterruptWatch& watch) noexcept
        : core(core), display(display), watch(watch) {}

    BOOL ProgressStart(const MCHAR* title, BOOL showBar, LPTHREAD_START_ROUTINE fn, LPVOID arg) override;
    void ProgressUpdate(int percent, BOOL showPercent = TRUE, const MCHAR* text = nullptr) override;
    void ProgressEnd() override;
    BOOL GetCancel() override;
    void SetCancel(BOOL cancel) override;
    TimeValue GetTime() override;
    void RedrawViews(TimeValue t, DWORD flags = REDRAW_NORMAL, Object* changed = nullptr) override;
    IScene* GetScene() override;

private:
    maxhost::CoreInterface& core;
    QuorvelC_SDK_106::IProgressCallback* display;
    const toolsupport::InterruptWatch& watch;
};

} // namespace maxhost_tool
