#pragma once

// The progress callback of one long operation, run with the GIL released:
// each report takes the GIL, checks for Ctrl-C (on the thread that started
// the operation) and calls the Python callable, if any. A pending signal or
// an exception from the callable answers false, which stops the operation;
// Finish then raises it.

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include <pybind11/pybind11.h>

#include "quorvel/sdk/IProgressCallback.h"

namespace quorvel_python {

class PythonProgress final : public QuorvelC_SDK_106::IProgressCallback {
public:
    // Taken with the GIL held; `callable` may be None.
    explicit PythonProgress(pybind11::object callable);
    PythonProgress(const PythonProgress&) = delete;
    PythonProgress& operator=(const PythonProgress&) = delete;
    ~PythonProgress() override;

    bool Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) override;
    // Between the steps of an operation: true once it must stop (Ctrl-C now
    // or before, or the callable raised). Takes the GIL.
    bool StopRequested();

    // With the GIL held, after the operation: raises what stopped it, or
    // quorvel.Error with the SDK's error text when there is one.
    void Finish(const std::string& sdkError);
    bool Stopped() const noexcept { return stopped.load(); }

private:
    pybind11::object callable;
    std::thread::id caller;
    std::atomic<bool> stopped{false};
    std::optional<pybind11::error_already_set> raised;
};

} // namespace quorvel_python
