/*
 * Passes each call on to the host's core, adding a second progress display and a second source of
 * cancel requests on the way.
 */
#include "StoppableCore.h"

namespace maxhost_tool {

BOOL StoppableCore::ProgressStart(const MCHAR* title, BOOL showBar, LPTHREAD_START_ROUTINE fn, LPVOID arg) {
    return core.ProgressStart(title, showBar, fn, arg);
}

void StoppableCore::ProgressUpdate(int percent, BOOL showPercent, const MCHAR* text) {
    core.ProgressUpdate(percent, showPercent, text);
    // Keeps the value within 0 to 100: -5 becomes 0, 100 stays and 101 wraps to 0. A null text is
    // shown as empty.
    if (display != nullptr)
        display->Notify(text != nullptr ? text : L"", static_cast<QuorvelC_SDK_106::uint8>(percent < 0 ? 0 : percent % 101));
}

void StoppableCore::ProgressEnd() {
    core.ProgressEnd();
    if (display != nullptr) display->Notify(L"", 0);
}

// SetCancel reaches the host's core alone, so SetCancel(FALSE) does not take back a stop that the
// watch reports.
BOOL StoppableCore::GetCancel() {
    const BOOL cancel = core.GetCancel(); // asked always, so the host's count of queries holds
    return cancel != 0 || watch.Requested() ? TRUE : FALSE;
}

void StoppableCore::SetCancel(BOOL cancel) { core.SetCancel(cancel); }

TimeValue StoppableCore::GetTime() { return core.GetTime(); }

void StoppableCore::RedrawViews(TimeValue t, DWORD flags, Object* changed) { core.RedrawViews(t, flags, changed); }

IScene* StoppableCore::GetScene() { return core.GetScene(); }

} // namespace maxhost_tool
