#pragma once

#include "IScene.h"
#include "MaxTypes.h"

class Object;

// The host's core interface: progress display, scene time, viewports. There
// is one, answered by GetCOREInterface (maxhost::Core() gives its own face
// with the records and controls for tests and the host program). Every call
// may come from any thread.
class Interface : public MaxHeapOperators {
public:
    virtual ~Interface() = default;

    // Opens the progress display with `title` and runs fn(arg) on the calling
    // thread before returning; answers TRUE. `showBar` chooses a bar.
    virtual BOOL ProgressStart(const MCHAR* title, BOOL showBar, LPTHREAD_START_ROUTINE fn, LPVOID arg) = 0;
    // Shows `percent` (when `showPercent`) and, when not null, the text.
    virtual void ProgressUpdate(int percent, BOOL showPercent = TRUE, const MCHAR* text = nullptr) = 0;
    // Closes the progress display.
    virtual void ProgressEnd() = 0;
    // Nonzero while the user has asked to cancel.
    virtual BOOL GetCancel() = 0;
    // Sets or clears the cancel request.
    virtual void SetCancel(BOOL cancel) = 0;

    // The current scene time.
    virtual TimeValue GetTime() = 0;
    // Redraws the viewports at time t; `flags` (REDRAW_NORMAL...) and the
    // changed object are accepted and recorded.
    virtual void RedrawViews(TimeValue t, DWORD flags = REDRAW_NORMAL, Object* changed = nullptr) = 0;
};

// The core interface with the scene.
class Interface7 : public Interface {
public:
    // The current scene.
    virtual IScene* GetScene() = 0;
};

Interface* GetCOREInterface();
Interface7* GetCOREInterface7();
