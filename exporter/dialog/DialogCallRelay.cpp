/*
 * Runs a worker's function on the thread that owns the relay and holds the worker until it has
 * finished.
 */
#include "exporter/dialog/DialogCallRelay.h"

namespace Quorvel_3dsmax_sbm_exporter {

DialogCallRelay::DialogCallRelay(QObject* owner) : QObject(owner) {
    connect(this, &DialogCallRelay::Requested, this, &DialogCallRelay::Serve, Qt::BlockingQueuedConnection);
}

void DialogCallRelay::Run(const std::function<void()>& call) {
    std::lock_guard<std::mutex> one(callers);
    {
        std::lock_guard<std::mutex> lock(handover);
        pending = &call;
    }
    // Blocks until Serve returns, so handover must be free here, and Run must not be called on the
    // owner's thread.
    emit Requested();
    std::lock_guard<std::mutex> lock(handover);  // the call's effects are seen from here on
    pending = nullptr;
}

void DialogCallRelay::Serve() {
    std::lock_guard<std::mutex> lock(handover);
    if (pending != nullptr) (*pending)();
}

} // namespace Quorvel_3dsmax_sbm_exporter
