// The quorvel Python module: SBM files and the SDK's mesh operations on numpy
// arrays.

#include <pybind11/numpy.h>

#include "Bindings.h"
#include "ChannelNames.h"
#include "Errors.h"
#include "OperationArray.h"

namespace py = pybind11;

PYBIND11_MODULE(quorvel, m) {
    using namespace quorvel_python;
    m.doc() = "SBM files and the Quorvel SDK's mesh processing, on numpy arrays.";
    // If numpy is missing, the import stops here with numpy's own error, before any class is
    // defined.
    py::module_::import("numpy");
    // Any SdkError that leaves a bound function arrives as quorvel.Error, which code catching
    // RuntimeError catches too.
    py::register_exception<SdkError>(m, "Error", PyExc_RuntimeError);
    m.attr("Error").attr("__doc__") = "An error of the SDK (reading, writing or an operation), with its text.";

    m.attr("CAGE_FACE_DTYPE") = CageFaceDtype();
    py::list channels;
    // Keeps the order of ChannelNames, with each quad flag name directly after its face list.
    for (const ChannelName& name : ChannelNames()) {
        channels.append(name.attribute);
        if (!name.quadAttribute.empty()) channels.append(name.quadAttribute);
    }
    m.attr("CHANNELS") = py::tuple(channels);
    m.attr("__version__") = QUORVEL_VERSION;

    AddOperationArray(m);
    AddGeometry(m);
    AddMesh(m);
    AddFileFunctions(m);
    AddConvertFunction(m);
}
