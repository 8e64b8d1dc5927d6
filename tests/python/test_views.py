"""Vertex channels are views of the mesh's own storage: no copy, writes reach
the mesh, and a view stays safe after everything else is gone or the channel
has new storage."""

import gc
import weakref

import numpy as np
import pytest

import quorvel

VIEWED = ["positions", "normals", "tangents", "binormals", "uvs", "vertex_colors", "cage_faces"]


def test_views_share_storage_and_writes_reach_the_file(samples, tmp_path):
    geometry = quorvel.read(samples["cube"])
    (mesh,) = geometry.meshes
    for name in VIEWED:
        a, b = getattr(mesh, name), getattr(mesh, name)
        assert np.shares_memory(a, b), name
        assert a.flags.writeable and not a.flags.owndata, name
    positions = mesh.positions
    positions[0] = [7, 8, 9]
    mesh.vertex_colors[1] = 0x12345678
    mesh.cage_faces["extrusions"][2, 0] = 0.25
    geometry.write(tmp_path / "w.sbm")
    (back,) = quorvel.read(tmp_path / "w.sbm").meshes
    assert back.positions[0].tolist() == [7, 8, 9]
    assert back.vertex_colors[1] == 0x12345678
    assert back.cage_faces["extrusions"][2, 0] == np.float32(0.25)


def test_a_view_outlives_its_geometry(samples):
    geometry = quorvel.read(samples["sphere"])
    mesh = geometry.meshes[0]
    expected = np.array(mesh.positions)
    view = mesh.positions[::2]
    cage = mesh.cage_faces
    alive = weakref.ref(geometry)
    del geometry, mesh
    gc.collect()
    assert alive() is None  # the Python object is gone; the views hold the storage
    np.testing.assert_array_equal(view, expected[::2])
    view[:] = 1.0  # still writable memory
    assert cage["corners"].sum() == 3 * len(cage)


def test_assignment_leaves_old_views_with_the_old_values():
    mesh = quorvel.Mesh()
    mesh.positions = np.ones((5, 3))
    old = mesh.positions
    for replacement in [np.full((5, 3), 2.0), np.full((9, 3), 3.0), None]:
        mesh.positions = replacement
        np.testing.assert_array_equal(old, np.ones((5, 3)))
    old[0, 0] = 42  # writes into the storage the mesh gave up
    assert len(mesh.positions) == 0


@pytest.mark.parametrize("operation", ["smooth_normals", "hard_normals", "tangent_basis", "triangulate"])
def test_views_stay_safe_across_operations(samples, operation):
    geometry = quorvel.read(samples["torus"])
    mesh = geometry.meshes[0]
    views = {name: getattr(mesh, name) for name in VIEWED}
    before = {name: np.array(view) for name, view in views.items()}
    getattr(mesh, operation)()
    for name, view in views.items():
        now = getattr(mesh, name)
        if len(now) == len(before[name]) > 0:
            # A channel that kept its size is still the storage the view shows.
            assert np.shares_memory(view, now), name
            assert view.tobytes() == now.tobytes(), name
        else:
            # One that changed size left the view its old values.
            assert view.tobytes() == before[name].tobytes(), name
    views["positions"][0, 0] = 5.0
    assert mesh.positions[0, 0] == 5.0
    del geometry, mesh
    gc.collect()
    for view in views.values():
        view.tobytes()


def test_hard_normals_resize_and_smooth_normals_write_in_place(samples):
    (mesh,) = quorvel.read(samples["sphere"]).meshes
    normals = mesh.normals
    mesh.smooth_normals()  # one per position, as before: same storage, new values
    assert np.shares_memory(normals, mesh.normals)
    mesh.hard_normals()  # one per face: new storage
    assert not np.shares_memory(normals, mesh.normals)
    assert len(mesh.normals) == len(mesh.position_faces)


def test_mesh_objects_name_the_same_mesh(samples):
    geometry = quorvel.read(samples["cube"])
    a, b = geometry.meshes[0], geometry.meshes[0]
    assert a == b and hash(a) == hash(b)
    a.name = "renamed"
    assert b.name == "renamed" and a.geometry.meshes[0] == a
    added = geometry.add_mesh("second")
    assert [m.name for m in geometry.meshes] == ["renamed", "second"] and added in geometry.meshes


def test_progress_callback_cannot_deadlock_on_its_own_geometry(samples):
    (mesh,) = quorvel.read(samples["sphere"]).meshes
    seen = []

    def progress(text, percent):
        seen.append((text, percent))
        mesh.positions  # the operation holds this geometry

    with pytest.raises(quorvel.Error, match="in use"):
        mesh.smooth_normals(progress=progress)
    assert seen and isinstance(seen[0][0], str) and isinstance(seen[0][1], int)


def test_the_tangent_channel_is_also_its_operation(samples):
    (mesh,) = quorvel.read(samples["torus"]).meshes
    tangents = mesh.tangents
    assert isinstance(tangents, np.ndarray) and isinstance(tangents, quorvel.OperationArray)
    assert np.shares_memory(tangents, mesh.tangents) and tangents.flags.writeable
    before = np.array(tangents)
    assert tangents(store_magnitudes=True) == mesh.tangent_basis(store_magnitudes=True)
    assert not np.array_equal(mesh.tangents, before)  # recomputed with magnitudes
    # What numpy makes from it is plain data that runs nothing.
    for derived in [tangents[:2], tangents * 2, np.asarray(tangents), tangents.sum(axis=0)]:
        assert type(derived) is np.ndarray
    assert type(tangents.sum()) is np.float32
    with pytest.raises(TypeError):
        tangents.copy()()
    # Every other channel is a plain ndarray.
    assert type(mesh.normals) is np.ndarray
