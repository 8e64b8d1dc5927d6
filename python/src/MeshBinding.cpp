// quorvel.Mesh: one poly mesh of a geometry, its channels as numpy arrays
// (one attribute per row of the channel table) and its own operations.

#include <pybind11/numpy.h>

#include "Bindings.h"
#include "ChannelNames.h"
#include "Errors.h"
#include "OperationArray.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"
#include "quorvel/sdk/Utils.h"

namespace py = pybind11;

namespace quorvel_python {

namespace {

// Whatever the SDK's converter throws becomes a ValueError in Python, so a bad name does not show
// up as an SDK error.
std::wstring WideName(const std::string& name) {
    try {
        return Utils::toUNICODE(name.c_str());
    } catch (...) {
        throw py::value_error("the mesh name is not valid UTF-8");
    }
}

// The factory behind Mesh(name): the mesh gets a geometry of its own, and the MeshRef keeps both
// the state and the slot alive. No lock is taken, since nothing else can reach the new state yet.
MeshRef NewMesh(const std::string& name) {
    auto state = std::make_shared<GeometryState>(L"");
    std::shared_ptr<MeshSlot> slot = state->AddMesh(WideName(name));
    return MeshRef{std::move(state), std::move(slot)};
}

// Runs one of the mesh's operations with its views sheltered.
template <class Work> void RunOnMesh(const MeshRef& m, py::object progress, Work work) {
    // Declared before the shelter and so destroyed after it: the geometry stays locked while the
    // shelter is set up, during the work and until the shelter is gone.
    GeometryLock lock(m.state.get());
    ViewShelter shelter(*m.slot);
    // work returns the SDK's error text in the form PythonProgress::Finish takes: an empty text
    // raises nothing, any other becomes quorvel.Error.
    RunReleased(std::move(progress), [&](PythonProgress& reports) { return work(reports); });
}

// The two normal operations differ only in the SDK call. The error text is copied into the
// returned string before the HostString that holds it goes away.
std::string Normals(const MeshRef& m, bool smooth, PythonProgress& reports) {
    HostString error;
    if (smooth)
        m.Mesh().AverageNormals(error, &reports);
    else
        m.Mesh().HardenNormals(error, &reports);
    return error.GetUTF8();
}

const char* const kMeshDoc =
    "One poly mesh: vertex channels and face lists as numpy arrays, and the SDK's operations on it.\n\n"
    "Vertex channels and the cage are views of the mesh's own storage (no copy); they keep the mesh alive."
    " Assigning a channel gives it new storage, so arrays taken before keep showing the old values; an"
    " operation that changes a channel's size does the same. Face lists are read as copies of their corner"
    " indices; assign positions (and the other vertex channels) before the faces that index them. The tangent"
    " channel's array is also the tangent basis operation: mesh.tangents(store_magnitudes=False).";

} // namespace

// Builds the Mesh class in two passes: the fixed methods and properties first, then the attributes
// from the channel table, so that the name check in the loop can see everything defined before.
// Quick accessors that touch the SDK mesh lock the geometry themselves; operations with a progress
// argument go through RunOnMesh. Equality and hash use the slot's address, so they stay the same
// when a triangulation changes the mesh pointer.
void AddMesh(py::module_& m) {
    py::class_<BoundsResult>(m, "Bounds", "An axis-aligned box (ComputeBounds): min, max, center, half_extents, radius.")
        .def_property_readonly(
            "min", [](const BoundsResult& b) { return py::make_tuple(b.box.min.x, b.box.min.y, b.box.min.z); },
            "The smallest x, y and z of the positions.")
        .def_property_readonly(
            "max", [](const BoundsResult& b) { return py::make_tuple(b.box.max.x, b.box.max.y, b.box.max.z); },
            "The largest x, y and z of the positions.")
        .def_property_readonly(
            "center",
            [](const BoundsResult& b) { return py::make_tuple(b.box.center.x, b.box.center.y, b.box.center.z); },
            "The middle of the box.")
        .def_property_readonly(
            "half_extents",
            [](const BoundsResult& b) {
                return py::make_tuple(b.box.halfExtents.x, b.box.halfExtents.y, b.box.halfExtents.z);
            },
            "Half the box's size along x, y and z.")
        .def_readonly("radius", &BoundsResult::radius, "The largest distance of a position from the center.")
        .def("__repr__", [](const BoundsResult& b) {
            // The numbers go through Python's repr after widening to double, so a radius of 0.1f
            // prints as 0.10000000149011612. The center and half extents are left out, as min and
            // max already give them.
            return "Bounds(min=" + py::repr(py::make_tuple(b.box.min.x, b.box.min.y, b.box.min.z)).cast<std::string>() +
                   ", max=" + py::repr(py::make_tuple(b.box.max.x, b.box.max.y, b.box.max.z)).cast<std::string>() +
                   ", radius=" + py::repr(py::float_(b.radius)).cast<std::string>() + ")";
        });

    py::class_<MeshRef> mesh(m, "Mesh", kMeshDoc);
    mesh.def(py::init(&NewMesh), py::arg("name") = "Default",
             "A new empty mesh with a geometry of its own.")
        .def_property(
            "name",
            [](const MeshRef& r) {
                GeometryLock lock(r.state.get());
                return MeshName(r.Mesh());
            },
            [](const MeshRef& r, const std::string& name) {
                // Converted before the lock is taken, so a bad name fails without waiting for a
                // running operation.
                const std::wstring wide = WideName(name);
                GeometryLock lock(r.state.get());
                // pybind11 raises bad_alloc as MemoryError.
                if (!r.Mesh().SetName(wide.c_str())) throw std::bad_alloc();
            },
            "The mesh's name (UTF-8).")
        .def_property_readonly(
            "geometry", [](const MeshRef& r) { return GeometryRef{r.state}; }, "The geometry that owns the mesh.")
        .def(
            "triangulate",
            [](const MeshRef& r, py::object progress) {
                RunOnMesh(r, std::move(progress), [&](PythonProgress& reports) {
                    Triangulator_Default triangulator(nullptr);
                    HostString error;
                    // The geometry is asked to triangulate by index, not by pointer. IndexOf
                    // throws SdkError for a slot that AdoptMeshes has since dropped from the list.
                    const uint32 index = static_cast<uint32>(r.state->IndexOf(*r.slot));
                    r.state->geometry.TriangulateMesh(index, &triangulator, &error, &reports);
                    // The geometry may now hold another mesh object at this index. The slot takes
                    // it over whatever the error text says, and every MeshRef that shares the slot
                    // follows; without this they would keep using the old pointer.
                    r.slot->mesh = r.state->geometry.GetPolyMesh(index);
                    return std::string(error.GetUTF8());
                });
            },
            py::kw_only(), py::arg("progress") = py::none(),
            "Splits every quad into two triangles along its shorter diagonal (the SDK's triangulator, as\n"
            "`sbm process --triangulate`). Every face list and the cage are split alike.")
        .def(
            "smooth_normals",
            [](const MeshRef& r, py::object progress) {
                RunOnMesh(r, std::move(progress), [&](PythonProgress& reports) { return Normals(r, true, reports); });
            },
            py::kw_only(), py::arg("progress") = py::none(),
            "Replaces the normals by one area-weighted smooth normal per position (`--smooth-normals`).")
        .def(
            "hard_normals",
            [](const MeshRef& r, py::object progress) {
                RunOnMesh(r, std::move(progress), [&](PythonProgress& reports) { return Normals(r, false, reports); });
            },
            py::kw_only(), py::arg("progress") = py::none(),
            "Replaces the normals by one flat normal per face (`--hard-normals`).")
        .def(
            "tangent_basis",
            [](const MeshRef& r, bool storeMagnitudes, py::object progress) {
                // Filled in by the work and read after RunOnMesh has returned; if that throws,
                // Python gets the exception and no value.
                float result = 1.0f;
                RunOnMesh(r, std::move(progress), [&](PythonProgress& reports) {
                    // Without a host, as the sbm tool runs it: no options
                    // file, and the preset map size.
                    CMIKK_TangentBasisCalculator calculator(nullptr);
                    HostString error;
                    result = calculator.CalculateTangentBasis(&r.Mesh(), storeMagnitudes, &error, &reports);
                    return std::string(error.GetUTF8());
                });
                return result;
            },
            py::arg("store_magnitudes") = false, py::kw_only(), py::arg("progress") = py::none(),
            "Computes the MikkTSpace tangent basis (tangents, binormals and their faces) from the normals and\n"
            "UVs (`--tangents`; the mesh needs normals). With store_magnitudes the tangents and binormals are\n"
            "scaled by their texture-space magnitudes. Returns the calculator's result value.")
        .def(
            "scale",
            [](const MeshRef& r, float factor) {
                GeometryLock lock(r.state.get());
                // No shelter here, unlike the operations run through RunOnMesh: the values change
                // where they lie, so arrays that view them show the scaled numbers. With factor 2
                // a coordinate of 1.5 reads 3.0 in an array taken earlier.
                r.Mesh().Scale(factor);
            },
            py::arg("factor"), "Multiplies the positions and the cage by factor (`--scale`), in place.")
        .def_property_readonly(
            "bounds",
            [](const MeshRef& r) {
                GeometryLock lock(r.state.get());
                // Returned by value: a Bounds object is a snapshot and does not follow later
                // changes to the mesh.
                BoundsResult b{};
                r.Mesh().ComputeBounds(b.box, b.radius);
                return b;
            },
            "The positions' bounding box and radius.")
        .def_property_readonly(
            "memory_usage",
            [](const MeshRef& r) {
                GeometryLock lock(r.state.get());
                return r.Mesh().GetMemoryUsage();
            },
            "The bytes of every channel and face list, in MiB.")
        .def_property_readonly(
            "max_cage_extrusion",
            [](const MeshRef& r) {
                GeometryLock lock(r.state.get());
                return r.Mesh().GetMaxCageExtrusion();
            },
            "The largest extrusion of the cage.")
        .def("__eq__", [](const MeshRef& a, const MeshRef& b) { return a.slot == b.slot; })
        .def("__hash__", [](const MeshRef& r) { return std::hash<const void*>()(r.slot.get()); })
        .def("__repr__", [](const MeshRef& r) {
            // Printing a mesh from the progress callback of its own operation therefore raises
            // quorvel.Error instead of hanging.
            GeometryLock lock(r.state.get());
            // Python's repr quotes and escapes the name. A cube of quads reads <quorvel.Mesh
            // 'Default': 8 positions, 6 faces>.
            return "<quorvel.Mesh " + py::repr(py::str(MeshName(r.Mesh()))).cast<std::string>() + ": " +
                   std::to_string(r.Mesh().GetNumPositions()) + " positions, " +
                   std::to_string(r.Mesh().GetNumPositionFaces()) + " faces>";
        });

    // One attribute per row of the channel table, and the quad flags of
    // each face list.
    const std::vector<ChannelArrays>& arrays = ChannelArrayTable();
    for (const ChannelName& name : ChannelNames()) {
        // Looked up by row, so the names may come in another order than the table. The lambdas
        // below capture copies, because they outlive this loop.
        const ChannelArrays ops = arrays[name.row];
        // def_property would silently replace an attribute of the same name, such as bounds or an
        // earlier row's channel. Throwing here makes the import fail instead.
        for (const std::string& attribute : {name.attribute, name.quadAttribute})
            if (!attribute.empty() && py::hasattr(mesh, attribute.c_str()))
                throw std::logic_error("quorvel.Mesh." + attribute + " names both a channel and another attribute");
        const std::string operation = name.operation;
        mesh.def_property(
            name.attribute.c_str(),
            [ops, operation](const MeshRef& r) {
                py::object array;
                {
                    // The lock covers only the making of the view. It is released before the
                    // Python code of OperationArray runs below, which works on the array alone.
                    GeometryLock lock(r.state.get());
                    array = ops.get(r);
                }
                if (operation.empty()) return array;
                // attr gives the method bound to this mesh, so the array holds the Python mesh as
                // well as its data, and calling the array is calling that method.
                return WithOperation(array, py::cast(r).attr(operation.c_str()));
            },
            [ops](const MeshRef& r, py::object value) {
                // Same lock as the operations take, so a channel cannot be given new storage while
                // one of them is working on the mesh.
                GeometryLock lock(r.state.get());
                ops.set(r, value);
            },
            name.doc.c_str());
        // Rows without a quad attribute get no second property. The flags are returned as they
        // come, without an operation attached.
        if (!name.quadAttribute.empty())
            mesh.def_property(
                name.quadAttribute.c_str(),
                [ops](const MeshRef& r) {
                    GeometryLock lock(r.state.get());
                    return ops.getQuads(r);
                },
                [ops](const MeshRef& r, py::object value) {
                    GeometryLock lock(r.state.get());
                    ops.setQuads(r, value);
                },
                name.quadDoc.c_str());
    }
}

} // namespace quorvel_python
