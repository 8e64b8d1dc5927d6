/*
 * Implements the host's core interface as a recorder: progress calls, redraws and work results are
 * appended to lists that callers read back as copies. One non-recursive mutex guards this state,
 * so no method may call another locking method, or outside code, while holding it. Cancellation is
 * polled through GetCancel, which also counts the polls so that a cancel can be set to fall at a
 * chosen one.
 */
#include "max/CoreInterface.h"

#include <cstdio>

namespace maxhost {

namespace {

void Echo(const ProgressEvent& e) {
    switch (e.kind) {
    case ProgressEvent::Start: std::fprintf(stderr, "%ls ...\n", e.text.c_str()); break;
    case ProgressEvent::Update: std::fprintf(stderr, "  %3d%% %ls\n", e.percent, e.text.c_str()); break;
    case ProgressEvent::End: break;
    }
}

} // namespace

CoreInterface::CoreInterface() : scene_(std::make_unique<Scene>()) {}

CoreInterface::~CoreInterface() = default;

// Runs fn on the calling thread and returns after it finishes; its result is recorded, not
// returned. The depth stays raised until ProgressEnd. With nested starts the inner result is
// recorded before the outer one.
BOOL CoreInterface::ProgressStart(const MCHAR* title, BOOL showBar, LPTHREAD_START_ROUTINE fn, LPVOID arg) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ProgressEvent e{ProgressEvent::Start, title != nullptr ? title : L"", 0, showBar != 0};
        // Echo must come before the push, which moves the text out of e.
        if (echo_) Echo(e);
        events_.push_back(std::move(e));
        ++depth_;
    }
    // The work runs outside the lock: it calls back into this object.
    const DWORD result = fn != nullptr ? fn(arg) : 0;
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(result);
    return TRUE;
}

void CoreInterface::ProgressUpdate(int percent, BOOL showPercent, const MCHAR* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    ProgressEvent e{ProgressEvent::Update, text != nullptr ? text : L"", percent, showPercent != 0};
    if (echo_) Echo(e);
    events_.push_back(std::move(e));
}

void CoreInterface::ProgressEnd() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(ProgressEvent{ProgressEvent::End, L"", 0, false});
    if (depth_ > 0) --depth_;
}

BOOL CoreInterface::GetCancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++queries_;
    // Once reached, the cancel sticks: later polls also answer TRUE until SetCancel(FALSE) or
    // Reset.
    if (cancelAt_ > 0 && queries_ >= cancelAt_) cancel_ = true;
    return cancel_ ? TRUE : FALSE;
}

void CoreInterface::SetCancel(BOOL cancel) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = cancel != 0;
    // Disarms the trigger too; the poll count is already past it, so the next GetCancel would
    // cancel again.
    if (!cancel_) cancelAt_ = 0;
}

void CoreInterface::CancelAtQuery(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts from now: after 5 polls, n = 3 gives 8, so the third poll from here cancels. An n
    // below 1 disarms the trigger.
    cancelAt_ = n >= 1 ? queries_ + n : 0;
}

int CoreInterface::CancelQueries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

TimeValue CoreInterface::GetTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    return time_;
}

void CoreInterface::SetTime(TimeValue t) {
    std::lock_guard<std::mutex> lock(mutex_);
    time_ = t;
}

void CoreInterface::RedrawViews(TimeValue t, DWORD flags, Object*) {
    RecordRedraw(t, flags);
}

void CoreInterface::RecordRedraw(TimeValue t, DWORD flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    redraws_.push_back(Redraw{t, flags});
}

IScene* CoreInterface::GetScene() {
    // Takes no lock here, since GetSceneObject locks the same mutex.
    return &GetSceneObject();
}

Scene& CoreInterface::GetSceneObject() {
    std::lock_guard<std::mutex> lock(mutex_);
    return *scene_;
}

std::vector<ProgressEvent> CoreInterface::ProgressEvents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<Redraw> CoreInterface::Redraws() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return redraws_;
}

int CoreInterface::RedrawCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(redraws_.size());
}

std::vector<DWORD> CoreInterface::ProgressResults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
}

bool CoreInterface::ProgressOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return depth_ > 0;
}

void CoreInterface::EchoProgress(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    echo_ = on;
}

void CoreInterface::Reset() {
    // Declared before the lock, so the old scene, swapped into it, is destroyed after the mutex is
    // released. References from GetSceneObject dangle from then on.
    auto fresh = std::make_unique<Scene>();
    std::lock_guard<std::mutex> lock(mutex_);
    scene_.swap(fresh);
    time_ = 0;
    cancel_ = false;
    cancelAt_ = 0;
    queries_ = 0;
    depth_ = 0;
    events_.clear();
    redraws_.clear();
    results_.clear();
}

// Built on first use; both global accessors below return this one object.
CoreInterface& Core() {
    static CoreInterface core;
    return core;
}

} // namespace maxhost

Interface* GetCOREInterface() {
    return &maxhost::Core();
}

Interface7* GetCOREInterface7() {
    return &maxhost::Core();
}
