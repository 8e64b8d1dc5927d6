"""Bad input never crashes: wrong shapes, dtypes, indices and NaN raise
ValueError naming the mesh and the channel and change nothing; missing and
hostile files raise quorvel.Error; failed writes leave nothing on disk."""

import os
import subprocess

import numpy as np
import pytest

import quorvel


def small_mesh():
    mesh = quorvel.Mesh("Body")
    mesh.positions = np.zeros((4, 3), np.float32)
    mesh.normals = np.zeros((2, 3), np.float32)
    mesh.uvs = np.zeros((4, 2), np.float32)
    mesh.position_faces = [[0, 1, 2]]
    return mesh


CAGE_WITH_BAD_CORNERS = np.zeros(1, quorvel.CAGE_FACE_DTYPE)
CAGE_WITH_NAN = np.zeros(1, quorvel.CAGE_FACE_DTYPE)
CAGE_WITH_NAN["corners"] = 3
CAGE_WITH_NAN["cage_positions"][0, 1, 2] = np.nan

# (channel, value, words the message must hold)
BAD_VALUES = [
    ("positions", np.zeros((4, 2)), "shape (N, 3)"),
    ("positions", np.zeros(12), "shape (N, 3)"),
    ("positions", np.zeros((2, 2, 3)), "shape (N, 3)"),
    ("uvs", np.zeros((4, 3)), "shape (N, 2)"),
    ("positions", np.array([[0, 0, 0], [0, np.nan, 0]]), "NaN at element 1, component 1"),
    ("normals", np.full((3, 3), np.nan, np.float32), "NaN at element 0"),
    ("positions", np.zeros((4, 3), np.complex64), "dtype complex64"),
    ("positions", np.array([["a", "b", "c"]]), "dtype <U1"),
    ("vertex_colors", np.array([-1, 2]), "negative"),
    ("vertex_colors", np.array([2**32]), "does not fit 32 bits"),
    ("vertex_colors", np.zeros(4, np.float32), "dtype float32"),
    ("vertex_colors", np.zeros((4, 1), np.uint32), "shape (N,)"),
    ("position_faces", [[0, 1, -1]], "index -1 (face 0, corner 2) is negative"),
    ("position_faces", [[0, 1, 4]], "index 4 (face 0, corner 2) is past the 4 positions"),
    ("position_faces", [[0, 1, 2**40]], "is past the 4 positions"),
    ("position_faces", np.array([[0, 1, 2**64 - 1]], np.uint64), "is past the 4 positions"),
    ("normal_faces", [[0, 1, 2]], "is past the 2 normals"),
    ("uv_faces", [[0.0, 1.0, 2.0]], "expected integer indices"),
    ("position_faces", [[0, 1]], "shape (F, 3) or (F, 4)"),
    ("position_faces", [[0, 1, 2, 3, 0]], "shape (F, 3) or (F, 4)"),
    ("cage_faces", np.zeros(3), "structured array"),
    ("cage_faces", CAGE_WITH_BAD_CORNERS, "corners 0 at element 0 is neither 3 nor 4"),
    ("cage_faces", CAGE_WITH_NAN, "NaN at element 0"),
    ("position_face_quads", np.array([True, False]), "shape (1,)"),
    ("position_face_quads", np.array([1]), "bool"),
]


@pytest.mark.parametrize("channel, value, words", BAD_VALUES, ids=[f"{c}-{w}" for c, _, w in BAD_VALUES])
def test_bad_values_raise_and_change_nothing(channel, value, words):
    mesh = small_mesh()
    before = {name: np.array(getattr(mesh, name)) for name in quorvel.CHANNELS}
    with pytest.raises(ValueError) as raised:
        setattr(mesh, channel, value)
    message = str(raised.value)
    assert message.startswith(f'mesh "Body": {channel}: '), message
    assert words in message, message
    for name in quorvel.CHANNELS:
        assert getattr(mesh, name).tobytes() == before[name].tobytes(), name


def test_a_face_becomes_a_quad_only_with_a_valid_fourth_corner():
    mesh = small_mesh()
    mesh.position_faces = [[0, 1, 2, 3]]
    mesh.position_face_quads = np.array([False])
    mesh.positions = np.zeros((3, 3))
    with pytest.raises(ValueError, match=r'mesh "Body": position_face_quads: .*fourth index 3 is past the 3 positions'):
        mesh.position_face_quads = np.array([True])
    assert mesh.position_face_quads.tolist() == [False]
    mesh.positions = np.zeros((4, 3))
    mesh.position_face_quads = np.array([True])
    assert mesh.position_face_quads.tolist() == [True]


@pytest.mark.parametrize("path, words", [
    ("/nonexistent/folder/x.sbm", "Cannot access file"),
    ("/", ""),
])
def test_unreadable_paths(path, words):
    with pytest.raises(quorvel.Error, match=words):
        quorvel.read(path)


def test_path_with_nul_and_wrong_types():
    with pytest.raises(ValueError):
        quorvel.read("a\0b.sbm")
    with pytest.raises(TypeError):
        quorvel.read(42)


def fuzz_corpus(source_dir, tmp_path):
    script = source_dir / "fuzz" / "seeds" / "sbm.sh"
    folder = tmp_path / "corpus"
    subprocess.run(["bash", str(script), str(folder)], check=True)
    return sorted(folder.iterdir())


def hostile_variants(files):
    """The corpus and, from each valid file, every truncation and some bit flips."""
    for path in files:
        data = path.read_bytes()
        yield path.name, data
        for cut in range(0, len(data), 7):
            yield f"{path.name}[:{cut}]", data[:cut]
        for k in range(0, len(data), 11):
            flipped = bytearray(data)
            flipped[k] ^= 0xFF
            yield f"{path.name}^{k}", bytes(flipped)


def test_hostile_files_raise_errors_never_crash(source_dir, tmp_path):
    files = fuzz_corpus(source_dir, tmp_path)
    assert len(files) >= 10
    target = tmp_path / "hostile.sbm"
    outcomes = {"read": 0, "refused": 0}
    for name, data in hostile_variants(files):
        target.write_bytes(data)
        try:
            geometry = quorvel.read(target)
        except quorvel.Error as error:
            assert str(error), name
            outcomes["refused"] += 1
            continue
        outcomes["read"] += 1
        # What was read is handled safely too: every channel, and every
        # operation either works or reports its error.
        for mesh in geometry.meshes:
            for channel in quorvel.CHANNELS:
                getattr(mesh, channel).tobytes()
            mesh.bounds, mesh.memory_usage
            for operation in ["smooth_normals", "hard_normals", "tangent_basis", "triangulate"]:
                try:
                    getattr(mesh, operation)()
                except quorvel.Error:
                    pass
        try:
            geometry.validate()
        except quorvel.Error:
            pass
    assert outcomes["read"] > 0 and outcomes["refused"] > 0, outcomes


def test_failed_write_keeps_the_existing_file(samples, tmp_path):
    target = tmp_path / "keep.sbm"
    target.write_bytes(b"precious")
    mesh = quorvel.Mesh("quad")
    mesh.positions = np.zeros((4, 3))
    mesh.position_faces = [[0, 1, 2, 3]]
    with pytest.raises(quorvel.Error, match="quad"):
        quorvel.write(target, [mesh])
    assert target.read_bytes() == b"precious"
    assert os.listdir(tmp_path) == ["keep.sbm"]
    with pytest.raises(quorvel.Error):
        quorvel.read(samples["plane"]).write(tmp_path / "missing-folder" / "x.sbm")


def test_progress_exceptions_stop_the_operation_and_reach_the_caller(samples, tmp_path):
    class Stop(Exception):
        pass

    def stop(text, percent):
        raise Stop(text)

    with pytest.raises(Stop):
        quorvel.read(samples["sphere"], progress=stop)
    (mesh,) = quorvel.read(samples["sphere"]).meshes
    reports = []

    def stop_at_the_second(text, percent):
        reports.append(text)
        if len(reports) == 2:
            raise Stop(text)

    with pytest.raises(Stop):
        mesh.hard_normals(progress=stop_at_the_second)
    # The callable hears nothing after it raised, and the mesh is usable:
    # the operation runs again to the end.
    assert reports == ["Allocating normals...", "Hardening vertex normals..."]
    mesh.hard_normals()
    assert len(mesh.normals) == len(mesh.position_faces)
    target = tmp_path / "stopped.sbm"
    # The writer finishes a write it has begun, then the exception is raised.
    with pytest.raises(Stop):
        quorvel.read(samples["sphere"]).write(target, progress=stop)
    assert target.read_bytes() == samples["sphere"].read_bytes()
