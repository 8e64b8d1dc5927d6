#pragma once

// quorvel.OperationArray: the array of a channel whose attribute shares its
// name with an operation of the mesh (Mesh.tangents is the tangent channel
// and Mesh.tangents() computes it). A numpy ndarray subclass: the array
// itself is the channel's view, as every channel's is, and calling it runs
// the operation. Arrays made from it do not run it (indexing and numpy's
// functions give plain ndarrays).

#include <pybind11/pybind11.h>

namespace quorvel_python {

// Defines the class in m; once, at import.
void AddOperationArray(pybind11::module_& m);

// array as an OperationArray that calls operation(*args, **kwargs).
pybind11::object WithOperation(pybind11::handle array, pybind11::object operation);

} // namespace quorvel_python
