/*
 * Runs Check from the Qt event loop, once at the first chance and then on a repeating timer. The
 * cancel and the close are repeated at each tick while the request stands, so a dialog that opens
 * later is closed too.
 */
#include "DialogStop.h"

#include <QApplication>
#include <QWidget>

namespace maxhost_tool {

namespace {

constexpr int kIntervalMs = 10;

} // namespace

DialogStop::DialogStop(const toolsupport::InterruptWatch& watch, maxhost::CoreInterface& core)
    : watch(watch), core(core) {
    QTimer::singleShot(0, this, [this] { Check(); });
    QObject::connect(&timer, &QTimer::timeout, this, [this] { Check(); });
    timer.start(kIntervalMs);
}

void DialogStop::Check() {
    if (!watch.Requested()) return;
    core.SetCancel(TRUE);
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
}

} // namespace maxhost_tool
