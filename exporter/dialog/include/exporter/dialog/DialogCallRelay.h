#pragma once

#include <QObject>

#include <functional>
#include <mutex>

namespace Quorvel_3dsmax_sbm_exporter {

// Runs calls from other threads on the thread that owns the relay, each
// synchronously: the caller waits until its call has run. The call is handed
// over under a standard mutex, held while it runs, so that what the caller
// wrote before and reads after is ordered with the call for every observer
// (thread checkers included), not only through the toolkit's own queue.
class DialogCallRelay : public QObject {
    Q_OBJECT

public:
    explicit DialogCallRelay(QObject* owner);

    // From any thread but the relay's own.
    void Run(const std::function<void()>& call);

signals:
    void Requested();

private:
    void Serve();

    std::mutex callers;  // one caller at a time
    std::mutex handover;
    const std::function<void()>* pending = nullptr;
};

} // namespace Quorvel_3dsmax_sbm_exporter
