/*
 * Carries the SDK's progress reports into Python and brings back the wish to stop. Once stopped is
 * set it stays set, and later reports return at once without taking the GIL. A Python exception is
 * not thrown through the SDK: it waits in raised, which is touched only under the GIL, until
 * Finish throws it in preference to the SDK's error text.
 */
#include "PythonProgress.h"

#include "Errors.h"
#include "quorvel/sdk/Utils.h"

namespace py = pybind11;

namespace quorvel_python {

// None becomes an empty object, so Notify's test of callable skips the call.
PythonProgress::PythonProgress(py::object callable_)
    : callable(callable_.is_none() ? py::object() : std::move(callable_)), caller(std::this_thread::get_id()) {}

PythonProgress::~PythonProgress() {
    // The Python objects die with the GIL held (Finish or unwinding is always
    // under the GIL).
    raised.reset();
}

bool PythonProgress::Notify(const wchar_t* text, QuorvelC_SDK_106::uint8 percent) {
    if (stopped.load()) return false;
    py::gil_scoped_acquire gil;
    try {
        // Checked again, because another thread may have stopped the operation while this one
        // waited for the GIL.
        if (stopped.load()) return false;
        // Python runs signal handlers only on its main thread; elsewhere this
        // does nothing.
        if (std::this_thread::get_id() == caller && PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (callable) {
            std::string utf8;
            try {
                utf8 = QuorvelC_SDK_106::Utils::toUTF8(text != nullptr ? text : L"");
            } catch (...) {
            }
            callable(utf8, static_cast<int>(percent));
        }
        return true;
    } catch (py::error_already_set& e) {
        // The first exception wins; a later one from another thread is dropped.
        if (!raised) raised.emplace(std::move(e));
        stopped.store(true);
        return false;
    } catch (...) {
        stopped.store(true);
        return false;
    }
}

bool PythonProgress::StopRequested() {
    if (stopped.load()) return true;
    py::gil_scoped_acquire gil;
    if (std::this_thread::get_id() != caller || PyErr_CheckSignals() == 0) return false;
    // The default constructor takes over the Python error that PyErr_CheckSignals has just set,
    // usually KeyboardInterrupt.
    if (!raised) raised.emplace();
    stopped.store(true);
    return true;
}

void PythonProgress::Finish(const std::string& sdkError) {
    if (raised) {
        // Moved out and cleared before the throw, so the exception is raised once.
        py::error_already_set e = std::move(*raised);
        raised.reset();
        throw e;
    }
    if (!sdkError.empty()) throw SdkError(sdkError);
}

} // namespace quorvel_python
