"""Files and arrays come back exactly: read -> write -> read keeps the bytes of
files the sbm tool makes, and arrays assigned from numpy read back bit for
bit, through a file too."""

import numpy as np
import pytest

import quorvel

SHAPES = ["plane", "cube", "sphere", "torus", "bare"]


@pytest.mark.parametrize("shape", SHAPES)
def test_read_write_gives_the_same_bytes(samples, tmp_path, shape):
    source = samples[shape]
    geometry = quorvel.read(source)
    out = tmp_path / "out.sbm"
    geometry.write(out)
    assert out.read_bytes() == source.read_bytes()
    # The module-level writer over a list of meshes writes the same.
    again = tmp_path / "again.sbm"
    quorvel.write(again, quorvel.read(out).meshes)
    assert again.read_bytes() == source.read_bytes()


def test_reading_names_and_counts(samples):
    geometry = quorvel.read(samples["cube"])
    assert geometry.name == str(samples["cube"])
    (mesh,) = geometry.meshes
    assert len(geometry) == 1
    assert mesh.name == "cube"
    assert mesh.positions.shape == (54, 3) and mesh.positions.dtype == np.float32
    assert mesh.uvs.shape == (54, 2)
    assert mesh.vertex_colors.shape == (54,) and mesh.vertex_colors.dtype == np.uint32
    assert mesh.position_faces.shape == (48, 3) and mesh.position_faces.dtype == np.uint32
    assert not mesh.position_face_quads.any()
    assert mesh.cage_faces.shape == (48,) and mesh.cage_faces.dtype == quorvel.CAGE_FACE_DTYPE
    assert set(mesh.cage_faces["corners"]) == {3}


@pytest.mark.parametrize("option, channels", [
    ("ignore_vertex_colors", ["vertex_colors"]),
    ("ignore_uvs", ["uvs", "uv_faces"]),
    ("ignore_tangents", ["tangents", "binormals", "tangent_faces", "binormal_faces"]),
    ("ignore_tangent_basis", ["normals", "tangents", "binormals", "normal_faces", "tangent_faces", "binormal_faces"]),
])
def test_sections_passed_over(samples, option, channels):
    (full,) = quorvel.read(samples["cube"]).meshes
    (mesh,) = quorvel.read(samples["cube"], **{option: True}).meshes
    for name in quorvel.CHANNELS:
        if name.endswith("_quads"):
            continue
        if name in channels:
            assert len(getattr(mesh, name)) == 0, name
        else:
            np.testing.assert_array_equal(getattr(mesh, name), getattr(full, name), err_msg=name)


def bits(array):
    """The bytes of an array, so that -0.0, NaN payloads and the like compare exactly."""
    return np.ascontiguousarray(array).tobytes()


def awkward_floats(rng, shape):
    values = rng.standard_normal(shape).astype(np.float32)
    flat = values.reshape(-1)
    flat[:6] = [-0.0, np.inf, -np.inf, np.finfo(np.float32).tiny / 4, np.finfo(np.float32).max, 1e-38]
    return values


def filled_mesh(mesh, rng, n=40, faces=30):
    arrays = {
        "positions": awkward_floats(rng, (n, 3)),
        "normals": awkward_floats(rng, (n, 3)),
        "tangents": awkward_floats(rng, (n, 3)),
        "binormals": awkward_floats(rng, (n, 3)),
        "uvs": awkward_floats(rng, (n, 2)),
        "vertex_colors": rng.integers(0, 2**32, n, dtype=np.uint64).astype(np.uint32),
    }
    for name, value in arrays.items():
        setattr(mesh, name, value)
    for name in ["position_faces", "normal_faces", "tangent_faces", "binormal_faces", "uv_faces"]:
        arrays[name] = rng.integers(0, n, (faces, 3)).astype(np.uint32)
        setattr(mesh, name, arrays[name])
    cage = np.zeros(faces, quorvel.CAGE_FACE_DTYPE)
    for field in ["directions", "extrusions", "cage_positions"]:
        cage[field] = awkward_floats(rng, cage[field].shape)
    cage["corners"] = 3
    mesh.cage_faces = cage
    arrays["cage_faces"] = cage
    return arrays


def test_assigned_arrays_come_back_exactly(tmp_path):
    rng = np.random.default_rng(7)
    mesh = quorvel.Mesh("assigned")
    arrays = filled_mesh(mesh, rng)
    for name, value in arrays.items():
        assert bits(getattr(mesh, name)) == bits(value), name
    # And through a file, which holds three corners of each cage face.
    for field in ["directions", "extrusions", "cage_positions"]:
        arrays["cage_faces"][field][:, 3] = 0
    mesh.cage_faces = arrays["cage_faces"]
    quorvel.write(tmp_path / "a.sbm", [mesh])
    (back,) = quorvel.read(tmp_path / "a.sbm").meshes
    assert back.name == "assigned"
    for name, value in arrays.items():
        assert bits(getattr(back, name)) == bits(value), name


@pytest.mark.parametrize("make", [
    lambda a: a.astype(np.float64),
    lambda a: np.asfortranarray(a),
    lambda a: np.repeat(a, 2, axis=0)[::2],
    lambda a: a.tolist(),
], ids=["float64", "fortran", "strided", "list"])
def test_any_safe_dtype_and_layout_is_taken(make):
    rng = np.random.default_rng(3)
    values = rng.standard_normal((17, 3)).astype(np.float32)
    mesh = quorvel.Mesh()
    mesh.positions = make(values)
    assert bits(mesh.positions) == bits(values)


@pytest.mark.parametrize("dtype", [np.int8, np.uint16, np.int32, np.int64, np.uint64])
def test_faces_from_any_integer_dtype(dtype):
    mesh = quorvel.Mesh()
    mesh.positions = np.zeros((300, 3))
    faces = np.array([[0, 1, 2], [2, 1, 127]], dtype=dtype)
    mesh.position_faces = faces
    np.testing.assert_array_equal(mesh.position_faces, faces.astype(np.uint32))
    colors = np.arange(100, dtype=dtype)
    mesh.vertex_colors = colors
    np.testing.assert_array_equal(mesh.vertex_colors, colors.astype(np.uint32))


def test_quads_and_their_flags(tmp_path):
    mesh = quorvel.Mesh()
    mesh.positions = np.zeros((6, 3))
    mesh.position_faces = [[0, 1, 2, 3], [2, 3, 4, 5]]
    assert mesh.position_faces.shape == (2, 4)
    assert mesh.position_face_quads.tolist() == [True, True]
    mesh.position_face_quads = np.array([False, True])
    assert mesh.position_face_quads.tolist() == [False, True]
    np.testing.assert_array_equal(mesh.position_faces, [[0, 1, 2, 3], [2, 3, 4, 5]])
    # Read-only copies: assigning is the only way to change faces.
    with pytest.raises(ValueError):
        mesh.position_faces[0, 0] = 1
    # A file holds triangles only, and nothing is written.
    with pytest.raises(quorvel.Error):
        quorvel.write(tmp_path / "q.sbm", [mesh])
    assert not (tmp_path / "q.sbm").exists()
    mesh.position_face_quads = np.array([False, False])
    assert mesh.position_faces.shape == (2, 3)


def test_none_or_empty_clears_a_channel():
    mesh = quorvel.Mesh()
    mesh.normals = np.ones((4, 3))
    mesh.normals = None
    assert mesh.normals.shape == (0, 3)
    mesh.uvs = np.ones((4, 2))
    mesh.uvs = np.empty((0, 2))
    assert mesh.uvs.shape == (0, 2)


def test_meshes_of_several_geometries_in_one_file(samples, tmp_path):
    cube = quorvel.read(samples["cube"]).meshes[0]
    plane = quorvel.read(samples["plane"]).meshes[0]
    made = quorvel.Geometry().add_mesh("made")
    made.positions = plane.positions
    quorvel.write(tmp_path / "mixed.sbm", [cube, plane, made])
    back = quorvel.read(tmp_path / "mixed.sbm").meshes
    assert [m.name for m in back] == ["cube", "plane", "made"]
    assert bits(back[0].cage_faces) == bits(cube.cage_faces)
    assert bits(back[2].positions) == bits(plane.positions)
    with pytest.raises(TypeError):
        quorvel.write(tmp_path / "bad.sbm", [cube, "not a mesh"])
    assert not (tmp_path / "bad.sbm").exists()


def test_paths_of_every_kind(samples, tmp_path):
    source = samples["plane"]
    for path in [str(source), source, bytes(source)]:
        assert quorvel.read(path).meshes[0].name == "plane"
    odd = tmp_path / "naïve model.sbm"
    quorvel.read(source).write(odd)
    assert odd.read_bytes() == source.read_bytes()
