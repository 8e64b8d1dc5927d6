/*
 * Turns Python values into numpy arrays and refuses those a channel cannot take, raising a
 * ValueError that names the mesh and the attribute. The Require functions return normally when the
 * array passes, so callers run them before converting any data.
 */
#include "ArrayInput.h"

namespace py = pybind11;

namespace quorvel_python {

void ChannelContext::Fail(const std::string& what) const {
    throw py::value_error("mesh \"" + meshName + "\": " + attribute + ": " + what);
}

py::array AsArray(py::handle value) {
    // Takes over the reference that asarray returned, so no count is left behind.
    return py::reinterpret_steal<py::array>(
        py::module_::import("numpy").attr("asarray")(value).release());
}

void RequireCast(const ChannelContext& where, const py::array& a, const py::dtype& target, const char* wanted) {
    const py::object canCast = py::module_::import("numpy").attr("can_cast");
    if (!canCast(a.dtype(), target, "same_kind").cast<bool>())
        where.Fail(std::string("expected ") + wanted + ", got dtype " + py::str(a.dtype()).cast<std::string>());
}

void RequireKind(const ChannelContext& where, const py::array& a, const char* kinds, const char* wanted) {
    const char kind = a.dtype().kind();
    for (const char* k = kinds; *k != '\0'; ++k)
        if (*k == kind) return;
    where.Fail(std::string("expected ") + wanted + ", got dtype " + py::str(a.dtype()).cast<std::string>());
}

std::string ShapeText(const py::array& a) {
    std::string text = "(";
    for (py::ssize_t d = 0; d < a.ndim(); ++d) {
        if (d > 0) text += ", ";
        text += std::to_string(a.shape(d));
    }
    // Python writes a one-element tuple with a trailing comma, as in (5,).
    if (a.ndim() == 1) text += ",";
    return text + ")";
}

std::uint32_t RowCount(const ChannelContext& where, const py::array& a) {
    // A zero-dimensional array has no first axis to ask for and counts as no rows.
    const py::ssize_t n = a.ndim() > 0 ? a.shape(0) : 0;
    if (n > static_cast<py::ssize_t>(UINT32_MAX))
        where.Fail(std::to_string(n) + " elements are more than a mesh can hold (4294967295)");
    return static_cast<std::uint32_t>(n);
}

} // namespace quorvel_python
