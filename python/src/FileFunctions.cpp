// quorvel.read and quorvel.write: whole SBM files through the SDK's reader and
// safe writer.

#include <algorithm>

#include "Bindings.h"
#include "Errors.h"
#include "MeshListGeometry.h"
#include "quorvel/SbmFiles.h"
#include "quorvel/sdk/Utils.h"

namespace py = pybind11;

namespace quorvel_python {

// os.fsencode takes str, bytes and path objects and raises TypeError for the rest. It can run
// Python code (a path object's __fspath__), so Read and Write call this before they take a lock.
std::string PathBytes(py::handle path) {
    py::object bytes = py::module_::import("os").attr("fsencode")(path);
    std::string text = bytes.cast<std::string>();
    // PathName passes the text on through c_str(), which ends at the first NUL: the rest of the
    // path would be dropped unnoticed.
    if (text.find('\0') != std::string::npos) throw py::value_error("the path holds a NUL character");
    return text;
}

std::wstring PathName(const std::string& bytes) {
    try {
        return Utils::toUNICODE(bytes.c_str());
    } catch (...) {
        // Costs the geometry its name and no more: the file is reached by the bytes, so a path
        // that does not convert can still be read or written.
        return std::wstring();
    }
}

namespace {

GeometryRef Read(py::object path, bool ignoreVertexColors, bool ignoreUVs, bool ignoreTangentBasis,
                 bool ignoreTangents, py::object progress) {
    const std::string bytes = PathBytes(path);
    SbmPassOver passOver;
    passOver.vertexColors = ignoreVertexColors;
    passOver.uvs = ignoreUVs;
    passOver.tangentBasis = ignoreTangentBasis;
    passOver.tangents = ignoreTangents;
    GeometryRef g{std::make_shared<GeometryState>(PathName(bytes))};
    // Declared after g, so that the lock is released before the state it points to can go, also
    // when the read throws.
    GeometryLock lock(g.state.get());
    RunReleased(std::move(progress), [&](PythonProgress& reports) {
        return ReadSbmFile(bytes, g.state->geometry, passOver, &reports);
    });
    // Reached only when the read has not thrown; otherwise g is dropped here and no half-read
    // geometry gets to Python.
    g.state->AdoptMeshes();
    return g;
}

void Write(py::object path, py::object meshes, py::object progress) {
    const std::string bytes = PathBytes(path);
    std::vector<MeshRef> list;
    if (py::isinstance<GeometryRef>(meshes)) {
        const GeometryRef& g = meshes.cast<const GeometryRef&>();
        GeometryLock lock(g.state.get());
        for (const std::shared_ptr<MeshSlot>& slot : g.state->slots)
            list.push_back(MeshRef{g.state, slot});
    } else {
        // Iterating can run Python code, so the items are gathered before the lock below is taken.
        // A wrong item raises TypeError before anything is written.
        for (py::handle item : meshes) {
            if (!py::isinstance<MeshRef>(item))
                throw py::type_error("quorvel.write takes a Geometry or an iterable of Mesh objects, not " +
                                     py::str(py::type::of(item)).cast<std::string>());
            list.push_back(item.cast<MeshRef>());
        }
    }
    std::vector<GeometryState*> states;
    // One entry per mesh, so geometries repeat: two meshes of A and one of B give A, A, B. The
    // lock gets them all in a single call.
    for (const MeshRef& r : list)
        states.push_back(r.state.get());
    GeometryLock lock(states);
    std::vector<IPolyMesh*> pointers;
    // Read under the lock, because triangulating puts another mesh into the slot. The list shares
    // ownership of the states and slots for as long as these raw pointers are in use.
    for (const MeshRef& r : list)
        pointers.push_back(r.slot->mesh);
    MeshListGeometry geometry(PathName(bytes), std::move(pointers));
    RunReleased(std::move(progress),
                [&](PythonProgress& reports) { return WriteSbmFile(bytes, geometry, &reports); });
}

} // namespace

void AddFileFunctions(py::module_& m) {
    m.def("read", &Read, py::arg("path"), py::kw_only(), py::arg("ignore_vertex_colors") = false,
          py::arg("ignore_uvs") = false, py::arg("ignore_tangent_basis") = false, py::arg("ignore_tangents") = false,
          py::arg("progress") = py::none(),
          "Reads every mesh of the SBM file at path (str, bytes or os.PathLike) into a new Geometry.\n\n"
          "The ignore_* options pass sections over as the SDK's reader does: vertex colours, UVs and their\n"
          "faces, the tangent basis (normals, tangents, binormals and their faces), or tangents and\n"
          "binormals alone. progress(text, percent) hears the reader's reports; raising from it, or Ctrl-C,\n"
          "stops the read. A missing, unreadable or broken file raises quorvel.Error with the reader's text.");
    m.def("write", &Write, py::arg("path"), py::arg("meshes"), py::kw_only(), py::arg("progress") = py::none(),
          "Writes meshes (a Geometry, or an iterable of Mesh objects of any geometries) to the SBM file at\n"
          "path, through the SDK's safe writer: on any failure (quorvel.Error) nothing is written and an\n"
          "existing file is kept. Every face list must hold triangles (see Mesh.triangulate).");
}

} // namespace quorvel_python
