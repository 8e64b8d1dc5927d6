"""Import of files the sbm tool writes and of exported files, compared with
the file's data; export, import and export again gives the same meshes."""

import os
import subprocess
import tempfile
import unittest

import bpy
import numpy as np

import addon_scenes
from io_mesh_sbm import exporting
from io_mesh_sbm.sdk import quorvel


def blender_corners(obj):
    """Positions (file axes), loop vertex indices, split normals (file axes),
    UVs and sRGB colour bytes of an imported object."""
    mesh = obj.data
    mesh.calc_normals_split()
    co = addon_scenes.read(mesh.vertices, "co", len(mesh.vertices), np.float32, 3)
    loops = addon_scenes.read(mesh.loops, "vertex_index", len(mesh.loops), np.int32, 1).ravel()
    normals = addon_scenes.read(mesh.loops, "normal", len(mesh.loops), np.float32, 3)
    layer = mesh.uv_layers.active
    uvs = addon_scenes.read(layer.data, "uv", len(mesh.loops), np.float32, 2) if layer else None
    attribute = mesh.color_attributes.active_color
    colors = None
    if attribute is not None:
        srgb = addon_scenes.read(attribute.data, "color_srgb", len(attribute.data), np.float32, 4)
        colors = np.rint(srgb[:, :3] * 255).astype(np.uint32)
    return addon_scenes.to_file(co), loops, addon_scenes.to_file(normals), uvs, colors


def import_file(path):
    before = set(bpy.data.objects)
    result = bpy.ops.import_mesh.sbm(filepath=str(path))
    return result, [o for o in bpy.context.collection.objects if o not in before]


class ImportMatchesTheFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, path):
        addon_scenes.empty_scene()
        result, objects = import_file(path)
        self.assertEqual(result, {"FINISHED"})
        meshes = quorvel.read(path).meshes
        self.assertEqual([o.name for o in objects], [m.name for m in meshes])
        for obj, mesh in zip(objects, meshes):
            positions, loops, normals, uvs, colors = blender_corners(obj)
            np.testing.assert_array_equal(positions, mesh.positions)
            np.testing.assert_array_equal(loops, mesh.position_faces.ravel())
            if len(mesh.normals):
                faces = mesh.normal_faces if len(mesh.normal_faces) else mesh.position_faces
                # Blender keeps custom normals in a compressed form of its own.
                np.testing.assert_allclose(normals, mesh.normals[faces.ravel()], atol=2e-4)
            else:
                self.assertFalse(obj.data.use_auto_smooth)
                self.assertTrue(all(p.use_smooth for p in obj.data.polygons))
            if len(mesh.uv_faces):
                np.testing.assert_array_equal(uvs, mesh.uvs[mesh.uv_faces.ravel()])
            else:
                self.assertIsNone(uvs)
            if len(mesh.vertex_colors):
                argb = mesh.vertex_colors[:len(mesh.positions)]
                expected = np.stack([(argb >> s) & 0xFF for s in (16, 8, 0)], axis=1)
                np.testing.assert_array_equal(colors, expected)
            else:
                self.assertIsNone(colors)
        return objects

    def test_files_of_the_sbm_tool(self):
        tool = addon_scenes.oracle("QUORVEL_SBM_TOOL", "the sbm tool")
        for shape, options in [("cube", ["--size", "2", "--tangents", "--colors"]), ("sphere", ["--size", "10"]),
                               ("torus", ["--size", "8", "--colors"]), ("plane", ["--size", "3", "--no-normals"])]:
            with self.subTest(shape):
                path = os.path.join(self.folder.name, shape + ".sbm")
                subprocess.run([tool, "-q", "generate", shape, path, *options], check=True)
                self.check(path)

    def test_export_import_export(self):
        addon_scenes.build_scene()
        options = {"export_uvs": True, "export_normals": True, "smooth_normals": False,
                   "export_tangents": True, "export_cage": False, "export_colors": True}
        first = os.path.join(self.folder.name, "first.sbm")
        second = os.path.join(self.folder.name, "second.sbm")
        exporting.export_file(bpy.context, first, options, False, lambda line: None)
        self.check(first)
        exporting.export_file(bpy.context, second, options, False, lambda line: None)
        a, b = quorvel.read(first).meshes, quorvel.read(second).meshes
        self.assertEqual([m.name for m in a], [m.name for m in b])
        for x, y in zip(a, b):
            with self.subTest(x.name):
                for channel in ["positions", "uvs", "vertex_colors", "position_faces", "uv_faces"]:
                    np.testing.assert_array_equal(getattr(x, channel), getattr(y, channel), channel)
                np.testing.assert_allclose(y.normals[y.normal_faces], x.normals[x.normal_faces], atol=3e-4)
                np.testing.assert_allclose(y.tangents[y.tangent_faces], x.tangents[x.tangent_faces], atol=2e-3)
