#pragma once

#include <QObject>
#include <QTimer>

#include "common/InterruptWatch.h"
#include "max/CoreInterface.h"

namespace maxhost_tool {

// While it lives, a stop request (InterruptWatch) reaches a plug-in's modal
// dialog as the user's own: it sets the host's cancel request and closes
// the dialog, which stops the run it drives. Looked at as soon as the event
// loop runs (so a request that came before the dialog opened stops it at
// once) and then every few milliseconds. Needs the application object.
class DialogStop final : public QObject {
public:
    DialogStop(const toolsupport::InterruptWatch& watch, maxhost::CoreInterface& core);

private:
    void Check();

    const toolsupport::InterruptWatch& watch;
    maxhost::CoreInterface& core;
    QTimer timer;
};

} // namespace maxhost_tool
