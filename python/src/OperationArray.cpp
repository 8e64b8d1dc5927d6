/*
 * Creates a numpy subclass by running Python source at import, then rewraps channel arrays as that
 * class with an operation attached. AddOperationArray has to run before WithOperation, which uses
 * the type it stores. The operation belongs to one array object: numpy calls __array_finalize__
 * for every new array of the class, which resets it, so mesh.tangents.copy() raises TypeError when
 * called.
 */
#include "OperationArray.h"

#include <pybind11/eval.h>

namespace py = pybind11;

namespace quorvel_python {

namespace {

// Written in Python: numpy subclasses are made by subclassing in Python.
constexpr const char* kDefinition = R"(
import numpy as _np

class OperationArray(_np.ndarray):
    """The array of a mesh channel that is also the mesh operation of the same name.

    It is the channel's view like any other (indexing, assigning through it, numpy
    functions), and calling it runs the operation: mesh.tangents is the tangent
    channel, mesh.tangents(store_magnitudes=False, *, progress=None) is
    Mesh.tangent_basis. Arrays made from it do not run it: indexing and numpy's
    functions give plain ndarrays."""

    def __array_finalize__(self, obj):
        self._operation = None

    def __array_wrap__(self, array, context=None, return_scalar=False):
        result = _np.asarray(array)
        return result[()] if return_scalar or result.ndim == 0 else result

    def __getitem__(self, key):
        return _np.asarray(self)[key]

    def __reduce__(self):
        return _np.asarray(self).__reduce__()

    def __call__(self, *args, **kwargs):
        if self._operation is None:
            raise TypeError("only the array read from the mesh runs its operation")
        return self._operation(*args, **kwargs)
)";

// A plain pointer, so that no destructor drops a Python reference at process exit, when the
// interpreter may be gone.
py::object* type = nullptr;

} // namespace

void AddOperationArray(py::module_& m) {
    py::dict scope;
    // Python takes a class's __module__ from this entry, so the class reports the module it is
    // published in.
    scope["__name__"] = m.attr("__name__");
    py::exec(kDefinition, scope);
    // Kept for the life of the process, as the module is.
    type = new py::object(scope["OperationArray"]);
    m.attr("OperationArray") = *type;
}

py::object WithOperation(py::handle array, py::object operation) {
    py::object view = array.attr("view")(*type);
    // Must follow the view call, whose __array_finalize__ sets _operation to None.
    view.attr("_operation") = std::move(operation);
    return view;
}

} // namespace quorvel_python
