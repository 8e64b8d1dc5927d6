#pragma once

// The parts of the module, each adding its names to it (Module.cpp calls them).

#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "ChannelViews.h"
#include "PythonProgress.h"

namespace quorvel_python {

// A geometry as the Python objects hold it.
struct GeometryRef {
    std::shared_ptr<GeometryState> state;
};

void AddMesh(pybind11::module_& m);
void AddGeometry(pybind11::module_& m);
void AddFileFunctions(pybind11::module_& m);
void AddConvertFunction(pybind11::module_& m);

// A path given as str, bytes or os.PathLike, as the bytes the file system sees.
std::string PathBytes(pybind11::handle path);
// The same as wide text for the geometry's name ("" when it is not UTF-8).
std::wstring PathName(const std::string& bytes);

// The Mesh objects of a geometry, in order.
pybind11::list MeshesOf(const std::shared_ptr<GeometryState>& state);

// Runs work(progress) -> error text with the GIL released and raises what
// stopped it: the progress callable's exception, KeyboardInterrupt, or
// quorvel.Error with the text. The caller holds the geometry's lock.
template <class Work> void RunReleased(pybind11::object progress, Work work) {
    PythonProgress reports(std::move(progress));
    std::string error;
    {
        pybind11::gil_scoped_release released;
        error = work(reports);
    }
    reports.Finish(error);
}

// The box and radius of ComputeBounds.
struct BoundsResult {
    Bounds box;
    float radius;
};

} // namespace quorvel_python
