"""The mesh operations give the SDK's exact results: each one, run from
Python on a file's meshes and written back, gives the bytes `sbm process`
writes for the same file; measures equal what `sbm info` reports."""

import json

import numpy as np
import pytest

import quorvel

# (Python operation on one mesh, the same as `sbm process` options)
OPERATIONS = {
    "triangulate": (lambda m: m.triangulate(), ["--triangulate"]),
    "smooth": (lambda m: m.smooth_normals(), ["--smooth-normals"]),
    "hard": (lambda m: m.hard_normals(), ["--hard-normals"]),
    "tangents": (lambda m: m.tangent_basis(), ["--tangents"]),
    "magnitudes": (lambda m: m.tangent_basis(store_magnitudes=True), ["--tangents", "--store-magnitudes"]),
    # The tangent channel's array runs the same operation when called.
    "tangents()": (lambda m: m.tangents(), ["--tangents"]),
    "tangents(magnitudes)": (lambda m: m.tangents(store_magnitudes=True), ["--tangents", "--store-magnitudes"]),
    "scale": (lambda m: m.scale(2.5), ["--scale", "2.5"]),
    "smooth then tangents": (lambda m: (m.smooth_normals(), m.tangent_basis()), ["--smooth-normals", "--tangents"]),
}


@pytest.mark.parametrize("shape", ["sphere", "torus", "cube"])
@pytest.mark.parametrize("operation", OPERATIONS)
def test_operations_equal_sbm_process(samples, run_sbm, tmp_path, shape, operation):
    apply, options = OPERATIONS[operation]
    expected = tmp_path / "tool.sbm"
    run_sbm("process", samples[shape], expected, *options)
    geometry = quorvel.read(samples[shape])
    for mesh in geometry.meshes:
        apply(mesh)
    ours = tmp_path / "python.sbm"
    geometry.write(ours)
    assert ours.read_bytes() == expected.read_bytes()


def test_geometry_triangulate_equals_the_tool(samples, run_sbm, tmp_path):
    expected = tmp_path / "tool.sbm"
    run_sbm("process", samples["sphere"], expected, "--triangulate")
    geometry = quorvel.read(samples["sphere"])
    geometry.triangulate()
    geometry.write(tmp_path / "python.sbm")
    assert (tmp_path / "python.sbm").read_bytes() == expected.read_bytes()


def test_measures_equal_sbm_info(samples, run_sbm):
    info = json.loads(run_sbm("info", "--json", samples["torus"]).stdout)["files"][0]
    geometry = quorvel.read(samples["torus"])
    (mesh,) = geometry.meshes
    reported = info["meshes"][0]
    # JSON holds the shortest text of each float32.
    f32 = lambda values: np.float32(values).tolist()
    assert f32(mesh.bounds.min) == f32(reported["bounds"]["min"])
    assert f32(mesh.bounds.max) == f32(reported["bounds"]["max"])
    assert f32(geometry.bounds.max) == f32(info["bounds"]["max"])
    assert mesh.memory_usage == pytest.approx(reported["memoryMiB"], rel=1e-6)
    assert geometry.memory_usage == pytest.approx(info["memoryMiB"], rel=1e-6)
    for name, count in reported["counts"].items():
        attribute = "".join("_" + c.lower() if c.isupper() else c for c in name)
        assert len(getattr(mesh, attribute)) == count, name


def test_quads_are_split_along_the_shorter_diagonal():
    mesh = quorvel.Mesh("quad")
    # A kite: the diagonal 1-3 is shorter than 0-2.
    mesh.positions = [[0, 0, 0], [1, -0.2, 0], [3, 0, 0], [1, 0.2, 0]]
    mesh.uvs = [[0, 0], [1, 0], [1, 1], [0, 1]]
    mesh.position_faces = [[0, 1, 2, 3]]
    mesh.uv_faces = [[0, 1, 2, 3]]
    cage = np.zeros(1, quorvel.CAGE_FACE_DTYPE)
    cage["corners"] = 4
    cage["extrusions"] = [[1, 2, 3, 4]]
    mesh.cage_faces = cage
    mesh.triangulate()
    faces = mesh.position_faces
    assert faces.shape == (2, 3)
    assert all({1, 3} <= set(face) for face in faces.tolist())
    np.testing.assert_array_equal(mesh.uv_faces, faces)
    assert len(mesh.cage_faces) == 2 and set(mesh.cage_faces["corners"]) == {3}


def test_validate_names_the_mesh(samples):
    quorvel.read(samples["cube"]).validate()
    geometry = quorvel.read(samples["bare"])
    with pytest.raises(quorvel.Error, match=r"mesh sphere has no normals"):
        geometry.validate()
    geometry.meshes[0].smooth_normals()
    geometry.validate()


def test_operation_errors_carry_the_sdk_text():
    mesh = quorvel.Mesh("broken")
    mesh.positions = np.zeros((3, 3))
    mesh.uvs = np.zeros((3, 2))
    mesh.position_faces = [[0, 1, 2]]
    mesh.uv_faces = [[0, 1, 2]]
    # No normals: the calculator refuses with its own text.
    with pytest.raises(quorvel.Error, match="Tangent basis"):
        mesh.tangent_basis()
    assert issubclass(quorvel.Error, RuntimeError)
