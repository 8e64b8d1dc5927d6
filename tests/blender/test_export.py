"""Export of a scene made here, read back with the quorvel module and compared
per corner with Blender's own data."""

import os
import tempfile
import types
import unittest

import bpy
import numpy as np

import addon_scenes
from io_mesh_sbm import exporting, operators
from io_mesh_sbm.options import OPTIONS, PRESETS
from io_mesh_sbm.sdk import quorvel

ALL_ON = {o.key: o.key != "smooth_normals" for o in OPTIONS}


def export(path, **kwargs):
    return bpy.ops.export_mesh.sbm(filepath=path, **kwargs)


class ExportedScene(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.expected = addon_scenes.build_scene()
        cls.path = os.path.join(cls.folder.name, "scene.sbm")
        cls.log = []
        exporting.export_file(bpy.context, cls.path, ALL_ON, False, cls.log.append)
        cls.meshes = {m.name: m for m in quorvel.read(cls.path).meshes}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_one_mesh_per_eligible_object_in_order(self):
        self.assertEqual(list(self.meshes), self.expected)

    def test_corners_match_blender(self):
        for name, mesh in self.meshes.items():
            with self.subTest(name):
                corners = addon_scenes.Corners(bpy.data.objects[name])
                faces = mesh.position_faces.ravel()
                self.assertEqual(len(mesh.position_faces), corners.triangles)
                positions = mesh.positions[faces]
                if corners.identity:
                    np.testing.assert_array_equal(positions, addon_scenes.to_file(corners.local))
                else:
                    np.testing.assert_allclose(positions, addon_scenes.to_file(corners.positions), atol=2e-6, rtol=1e-6)
                normals = mesh.normals[mesh.normal_faces.ravel()]
                self.assertLess(np.abs(normals - addon_scenes.to_file(corners.normals)).max(), 1.01e-4)
                if corners.uvs is not None:
                    np.testing.assert_array_equal(mesh.uvs[mesh.uv_faces.ravel()], corners.uvs)

    def test_normals_welded_by_key(self):
        # Corner normals within the weld key's precision share one normal, so
        # a smooth sphere has about one normal per vertex and a flat cube six.
        self.assertEqual(len(self.meshes["FlatCube"].normals), 6)
        sphere = self.meshes["SmoothSphere"]
        self.assertEqual(len(sphere.normals), len(sphere.positions))
        keys = np.rint(sphere.normals.astype(np.float64) * 1e4)
        self.assertEqual(len(np.unique(keys, axis=0)), len(keys))

    def test_triangles_face_outwards(self):
        for name in ["FlatCube", "Turned0", "Turned1", "Turned2"]:
            with self.subTest(name):
                mesh = self.meshes[name]
                p = mesh.positions[mesh.position_faces].astype(np.float64)
                n = mesh.normals[mesh.normal_faces].astype(np.float64).sum(axis=1)
                facing = np.einsum("ij,ij->i", np.cross(p[:, 1] - p[:, 0], p[:, 2] - p[:, 0]), n)
                self.assertTrue((facing > 0).all())
        self.assertTrue(addon_scenes.Corners(bpy.data.objects["Turned2"]).mirrored)

    def test_tangents_are_the_calculators_on_the_same_triangles(self):
        for name, mesh in self.meshes.items():
            with self.subTest(name):
                self.assertGreater(len(mesh.tangents), 0)
                again = quorvel.Mesh(name)
                for channel in ["positions", "normals", "uvs", "position_faces", "normal_faces", "uv_faces"]:
                    setattr(again, channel, getattr(mesh, channel))
                again.tangent_basis()
                for channel in ["tangents", "binormals", "tangent_faces", "binormal_faces"]:
                    np.testing.assert_array_equal(getattr(again, channel).view(np.uint32),
                                                  getattr(mesh, channel).view(np.uint32), channel)

    def test_cage_only_where_it_fits(self):
        with_cage = {name for name, mesh in self.meshes.items() if len(mesh.cage_faces)}
        self.assertEqual(with_cage, {"Body"})
        body = self.meshes["Body"]
        cage = addon_scenes.Corners(bpy.data.objects["Body_cage"])
        at = body.cage_faces["cage_positions"][:, :3].reshape(-1, 3)
        np.testing.assert_allclose(at, addon_scenes.to_file(cage.positions), atol=1e-5)
        extrusions = body.cage_faces["extrusions"][:, :3].ravel()
        np.testing.assert_allclose(extrusions, 0.2, rtol=1e-4)
        self.assertTrue(any("Misfit" in line and "cage" in line for line in self.log), self.log)

    def test_colors_one_per_position(self):
        mesh = self.meshes["Colored"]
        attribute = bpy.data.objects["Colored"].data.color_attributes["Col"]
        srgb = addon_scenes.read(attribute.data, "color_srgb", len(attribute.data), np.float32, 4)
        b = np.rint(srgb * 255).astype(np.uint32)
        expected = 0xFF000000 | (b[:, 0] << 16) | (b[:, 1] << 8) | b[:, 2]
        np.testing.assert_array_equal(mesh.vertex_colors, expected)
        self.assertTrue(all(len(m.vertex_colors) == 0 for n, m in self.meshes.items() if n != "Colored"))
        self.assertFalse(any("different vertex colors" in line for line in self.log), self.log)


class ExportOptions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        addon_scenes.build_scene()
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def channels(self, **kwargs):
        path = os.path.join(self.folder.name, "options.sbm")
        if os.path.exists(path):
            os.remove(path)
        self.assertEqual(export(path, **kwargs), {"FINISHED"})
        meshes = {m.name: m for m in quorvel.read(path).meshes}
        body = meshes["Body"]
        return {"uvs": len(body.uvs) > 0, "normals": len(body.normals) > 0, "tangents": len(body.tangents) > 0,
                "cage": len(body.cage_faces) > 0, "colors": len(meshes["Colored"].vertex_colors) > 0,
                "one_normal_per_position": len(body.normals) == len(body.positions)}

    def test_presets_and_dependency_rules(self):
        cases = [
            (dict(preset="HIGH"), {"normals"}),
            (dict(preset="LOW"), {"uvs", "normals", "tangents", "cage"}),
            (dict(export_uvs=True, export_tangents=True), {"uvs"}),
            (dict(export_normals=True, export_tangents=True), {"normals"}),
            (dict(export_normals=True, smooth_normals=True), {"normals", "one_normal_per_position"}),
            (dict(smooth_normals=True, export_colors=True), {"colors"}),
            (dict(export_uvs=True, export_normals=True, smooth_normals=True, export_tangents=True),
             {"uvs", "normals", "tangents", "one_normal_per_position"}),
        ]
        for options, expected in cases:
            with self.subTest(options):
                found = self.channels(**options)
                if "one_normal_per_position" not in expected:
                    found["one_normal_per_position"] = False
                self.assertEqual({k for k, v in found.items() if v}, expected)

    def test_preset_property_sets_the_options(self):
        self.assertEqual(set(PRESETS), {"HIGH", "LOW"})
        for key, (label, values) in PRESETS.items():
            self.assertEqual(set(values), {o.key for o in OPTIONS}, label)
            props = bpy.context.window_manager.operator_properties_last("export_mesh.sbm")
            props.preset = key
            for option, value in values.items():
                self.assertEqual(getattr(props, option), value, (label, option))
            props.export_colors = not props.export_colors
            self.assertEqual(props.preset, "NONE")

    def test_preset_files(self):
        folder = bpy.utils.user_resource("SCRIPTS", path=os.path.join("presets", "operator", "export_mesh.sbm"))
        for label, values in PRESETS.values():
            with open(os.path.join(folder, label + ".py"), encoding="utf-8") as text:
                lines = set(text.read().splitlines())
            self.assertTrue({f"op.{k} = {v}" for k, v in values.items()} <= lines, label)

    def test_corner_colors_are_averaged_with_a_report(self):
        bpy.ops.mesh.primitive_cube_add(location=(20, 0, 0))
        cube = bpy.context.active_object
        cube.name = "Painted"
        attribute = cube.data.color_attributes.new("Col", "FLOAT_COLOR", "CORNER")
        corner = np.zeros((len(attribute.data), 4), np.float32)
        corner[:, 3] = 1.0
        corner[::2, 0] = 1.0  # every vertex meets red and black corners
        attribute.data.foreach_set("color", corner.ravel())
        cube.data.color_attributes.active_color = attribute
        try:
            bpy.ops.object.select_all(action="DESELECT")
            cube.select_set(True)
            path = os.path.join(self.folder.name, "painted.sbm")
            log = []
            exporting.export_file(bpy.context, path, dict(ALL_ON, export_cage=False), True, log.append)
            (mesh,) = quorvel.read(path).meshes
            mesh_loops = addon_scenes.read(cube.data.loops, "vertex_index", len(cube.data.loops), np.int32, 1)
            mesh_loops = mesh_loops.ravel()
            cube.data.calc_loop_triangles()
            tri_loops = addon_scenes.read(cube.data.loop_triangles, "loops", len(cube.data.loop_triangles),
                                          np.int32, 3).ravel()
            srgb = addon_scenes.read(attribute.data, "color_srgb", len(attribute.data), np.float32, 4)
            red = np.bincount(mesh_loops[tri_loops], weights=srgb[tri_loops, 0]) / np.bincount(
                mesh_loops[tri_loops])
            np.testing.assert_array_equal((mesh.vertex_colors >> 16) & 0xFF, np.trunc(red.astype(np.float32).astype(np.float64) * 255.0))
            self.assertIn("The mesh Painted has 8 vertices whose faces give them different vertex colors; the file "
                          "holds one color per vertex, so each gets the average of its faces' colors.", log)
        finally:
            bpy.data.objects.remove(cube)

    def test_selected_only(self):
        bpy.ops.object.select_all(action="DESELECT")
        for name in ["Cylinder", "Ring"]:
            bpy.data.objects[name].select_set(True)
        path = os.path.join(self.folder.name, "selected.sbm")
        export(path, use_selection=True, export_normals=True)
        self.assertEqual([m.name for m in quorvel.read(path).meshes], ["Cylinder", "Ring"])

    def test_nothing_to_export_writes_nothing(self):
        path = os.path.join(self.folder.name, "nothing.sbm")
        bpy.ops.object.select_all(action="DESELECT")
        bpy.data.objects["Nothing"].select_set(True)
        log = []
        self.assertFalse(exporting.export_file(bpy.context, path, ALL_ON, True, log.append))
        self.assertIn("Couldn't collect any valid object... Is the scene empty?", log)
        self.assertFalse(os.path.exists(path))

    def test_a_stopped_export_writes_nothing(self):
        path = os.path.join(self.folder.name, "stopped.sbm")
        for stop_at in [1, 5, 25]:
            reports = []

            def progress(text, percent):
                reports.append(text)
                return len(reports) < stop_at

            with self.assertRaises(exporting.Stopped):
                exporting.export_file(bpy.context, path, ALL_ON, False, lambda line: None, progress)
            self.assertFalse(os.path.exists(path), stop_at)

    def test_esc_stops_the_interactive_export(self):
        # The operator's modal steps, driven by timer events and Esc as the
        # window manager sends them.
        path = os.path.join(self.folder.name, "interactive.sbm")
        quiet = types.SimpleNamespace(progress_update=lambda percent: None, status_text_set=lambda text: None)
        context = types.SimpleNamespace(window_manager=quiet, workspace=quiet)
        for timer_events, outcome in [(3, {"CANCELLED"}), (None, {"FINISHED"})]:
            with self.subTest(timer_events=timer_events):
                op = types.SimpleNamespace(filepath=path, use_selection=False, preset="LOW", reports=[],
                                           **{o.key: False for o in OPTIONS})
                op.report = lambda kind, text, op=op: op.reports.append(text)
                op._log = lambda line: None
                op._end_modal = lambda context: None
                op._run = operators.ExportSBM._steps(op, bpy.context)
                result, events = {"RUNNING_MODAL"}, 0
                while result == {"RUNNING_MODAL"}:
                    stop = timer_events is not None and events == timer_events
                    result = operators.ExportSBM.modal(op, context, types.SimpleNamespace(type="ESC" if stop else "TIMER"))
                    events += 1
                self.assertEqual(result, outcome)
                self.assertEqual(os.path.exists(path), outcome == {"FINISHED"})
                self.assertEqual("Aborted by user" in op.reports, outcome == {"CANCELLED"})
