#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Interface.h"
#include "Scene.h"

namespace maxhost {

// One event of the progress display, as recorded.
struct ProgressEvent {
    enum Kind { Start, Update, End };
    Kind kind = Update;
    std::wstring text;  // the title for Start, the text for Update (empty when none)
    int percent = 0;    // Update only
    bool flag = false;  // Start: show-bar flag; Update: show-percent flag
};

// One viewport redraw, as recorded.
struct Redraw {
    TimeValue time = 0;
    DWORD flags = 0;
};

// The one core interface of the host (what GetCOREInterface answers), with
// the scene, the scene time and the records and controls the host program
// and tests use. Every member is thread safe: calls may come from the export
// worker while the main thread runs a dialog.
//
// Cancel: GetCancel answers the cancel request. A script can make the N-th
// cancel query from now on (1 = the next one) and every later one answer
// TRUE, as if the user pressed Cancel just before it; SetCancel(FALSE) clears
// the request and the script.
class CoreInterface : public Interface7 {
public:
    CoreInterface();
    ~CoreInterface() override;

    BOOL ProgressStart(const MCHAR* title, BOOL showBar, LPTHREAD_START_ROUTINE fn, LPVOID arg) override;
    void ProgressUpdate(int percent, BOOL showPercent = TRUE, const MCHAR* text = nullptr) override;
    void ProgressEnd() override;
    BOOL GetCancel() override;
    void SetCancel(BOOL cancel) override;
    TimeValue GetTime() override;
    void RedrawViews(TimeValue t, DWORD flags = REDRAW_NORMAL, Object* changed = nullptr) override;
    IScene* GetScene() override;

    // The current scene (the object GetScene answers).
    Scene& GetSceneObject();
    void SetTime(TimeValue t);

    // Cancel from the n-th cancel query on (n >= 1), counted from this call.
    void CancelAtQuery(int n);
    // Cancel queries answered since the last Reset.
    int CancelQueries() const;

    // Records since the last Reset (copies).
    std::vector<ProgressEvent> ProgressEvents() const;
    std::vector<Redraw> Redraws() const;
    int RedrawCount() const;
    // Results of the functions ProgressStart ran, in order.
    std::vector<DWORD> ProgressResults() const;
    // Whether a progress display is open (started and not yet ended).
    bool ProgressOpen() const;
    // When on, progress events are also printed to standard error.
    void EchoProgress(bool on);

    // A new empty scene, time 0, no cancel request or script, records cleared.
    // The old scene, its nodes and objects are deleted: references to them
    // (an ImpInterface on it included) must not be used afterwards.
    void Reset();

    // Adds a redraw to the records (for the import interface's redraws).
    void RecordRedraw(TimeValue t, DWORD flags);

private:
    mutable std::mutex mutex_;
    std::unique_ptr<Scene> scene_;
    TimeValue time_ = 0;
    bool cancel_ = false;
    int cancelAt_ = 0;  // query number from which to cancel; 0: no script
    int queries_ = 0;
    int depth_ = 0;
    bool echo_ = false;
    std::vector<ProgressEvent> events_;
    std::vector<Redraw> redraws_;
    std::vector<DWORD> results_;
};

// The host's one core interface.
CoreInterface& Core();

} // namespace maxhost
