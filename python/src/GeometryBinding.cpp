// quorvel.Geometry: an ordered set of meshes, as read from or written to one
// SBM file, and its whole-model operations.

#include "Bindings.h"
#include "Errors.h"
#include "quorvel/HostString.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/Triangulator_Default.h"
#include "quorvel/sdk/Utils.h"

namespace py = pybind11;

namespace quorvel_python {

// Takes no lock, so the caller has to hold the geometry's while the slots are walked. Each MeshRef
// shares the state, which keeps the geometry alive for a Mesh whose Geometry object is gone. Two
// calls give different Python objects that lead to the same slots.
py::list MeshesOf(const std::shared_ptr<GeometryState>& state) {
    py::list meshes;
    for (const std::shared_ptr<MeshSlot>& slot : state->slots)
        meshes.append(py::cast(MeshRef{state, slot}));
    return meshes;
}

namespace {

std::wstring Wide(const std::string& text) {
    try {
        return Utils::toUNICODE(text.c_str());
    } catch (...) {
        // Unlike PathName, which falls back to an empty name, a name the caller chose is refused
        // when it does not convert.
        throw py::value_error("the name is not valid UTF-8");
    }
}

} // namespace

// The Python object is a thin handle: GeometryRef shares its state with the Mesh objects made from
// it. Whatever touches the slots or meshes takes the geometry's lock first, and the long
// operations then go through RunReleased with a progress reporter.
void AddGeometry(py::module_& m) {
    py::class_<GeometryRef>(m, "Geometry",
                            "An ordered set of meshes that it owns, as one SBM file holds them.")
        .def(py::init([](const std::string& name) { return GeometryRef{std::make_shared<GeometryState>(Wide(name))}; }),
             py::arg("name") = "", "A new geometry without meshes.")
        .def_property_readonly(
            "name",
            [](const GeometryRef& g) {
                try {
                    return Utils::toUTF8(g.state->geometry.GetName());
                } catch (...) {
                    // A name that does not convert reads as empty, so the property does not raise
                    // for it.
                    return std::string();
                }
            },
            "The geometry's name (a read geometry is named after its file).")
        .def_property_readonly(
            "meshes",
            [](const GeometryRef& g) {
                GeometryLock lock(g.state.get());
                return MeshesOf(g.state);
            },
            "The meshes, in file order (a new list of Mesh objects each time).")
        .def("__len__",
             [](const GeometryRef& g) {
                 // Even the count needs the lock, as add_mesh on another thread may be growing the
                 // slots.
                 GeometryLock lock(g.state.get());
                 return g.state->slots.size();
             })
        .def(
            "add_mesh",
            [](const GeometryRef& g, const std::string& name) {
                // Converted before the lock and before anything is added, so a bad name leaves the
                // geometry as it was.
                const std::wstring wide = Wide(name);
                GeometryLock lock(g.state.get());
                return MeshRef{g.state, g.state->AddMesh(wide)};
            },
            py::arg("name") = "Default", "Appends a new empty mesh and returns it.")
        .def(
            "write",
            [](const GeometryRef& g, py::object path, py::object progress) {
                // Resolved before the lock is taken, since it can call back into Python.
                const std::string bytes = PathBytes(path);
                GeometryLock lock(g.state.get());
                RunReleased(std::move(progress), [&](PythonProgress& reports) {
                    return WriteSbmFile(bytes, g.state->geometry, &reports);
                });
            },
            py::arg("path"), py::kw_only(), py::arg("progress") = py::none(),
            "Writes every mesh to the SBM file at path. An existing file is replaced only by a complete new\n"
            "one: on any failure (quorvel.Error) nothing is written. A write that has begun is completed.")
        .def(
            "validate",
            [](const GeometryRef& g) {
                GeometryLock lock(g.state.get());
                try {
                    g.state->geometry.Validate();
                } catch (const std::exception& e) {
                    // Rethrown so that Python sees quorvel.Error rather than the plain
                    // RuntimeError pybind11 makes of a std::exception.
                    throw SdkError(e.what());
                }
            },
            "Checks that every mesh with positions is ready for baking (normals, UVs, cage, matching face\n"
            "counts); raises quorvel.Error naming the first that is not.")
        .def(
            "triangulate",
            [](const GeometryRef& g, py::object progress) {
                GeometryLock lock(g.state.get());
                // Declared after the lock, so the shelters give the storage back while it is still
                // held, also when the run throws. They sit behind pointers because a ViewShelter
                // can be neither copied nor moved, which a growing vector would need.
                std::vector<std::unique_ptr<ViewShelter>> shelters;
                for (const std::shared_ptr<MeshSlot>& slot : g.state->slots)
                    shelters.push_back(std::make_unique<ViewShelter>(*slot));
                RunReleased(std::move(progress), [&](PythonProgress& reports) {
                    Triangulator_Default triangulator(nullptr);
                    HostString error;
                    // Stops at the first failure: if the second of three meshes fails, the first
                    // has already been replaced and the third is untouched.
                    g.state->geometry.Triangulate(&triangulator, &error, &reports);
                    // Triangulation replaces meshes, so the slots are pointed at the current ones,
                    // after a reported failure too. This has to come before the shelters are
                    // destroyed, as they restore into whatever mesh the slot then names. It relies
                    // on slot i standing for mesh i of the geometry.
                    for (uint32 i = 0; i < g.state->slots.size(); ++i)
                        g.state->slots[i]->mesh = g.state->geometry.GetPolyMesh(i);
                    // Copied out, because the HostString ends with this lambda.
                    return std::string(error.GetUTF8());
                });
            },
            py::kw_only(), py::arg("progress") = py::none(),
            "Triangulates every mesh in order, as `sbm process --triangulate`; stops at the first failure.")
        .def_property_readonly(
            "bounds",
            [](const GeometryRef& g) {
                GeometryLock lock(g.state.get());
                BoundsResult b{};
                g.state->geometry.ComputeBounds(b.box, b.radius);
                return b;
            },
            "The bounding box and radius of every mesh together.")
        .def_property_readonly(
            "memory_usage",
            [](const GeometryRef& g) {
                GeometryLock lock(g.state.get());
                return g.state->geometry.GetMemoryUsage();
            },
            "The bytes of every mesh's channels and face lists, in MiB.")
        .def("__repr__", [](const GeometryRef& g) {
            GeometryLock lock(g.state.get());
            return "<quorvel.Geometry with " + std::to_string(g.state->slots.size()) + " meshes>";
        });
}

} // namespace quorvel_python
