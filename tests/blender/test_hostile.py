"""Broken channels and hostile files: the import plug-in's channel rules, an
error report for a file that cannot be read, and nothing added then."""

import os
import pathlib
import struct
import subprocess
import tempfile
import unittest

import bpy

import addon_scenes
from io_mesh_sbm import importing
from io_mesh_sbm.sdk import quorvel


def sbm_file(*meshes):
    """An SBM version 4 file of meshes given as dicts of channel lists."""
    out = bytearray(b"SBM\x1a" + struct.pack("<BBI", 4, 0, len(meshes)))
    for m in meshes:
        name = m["name"].encode()
        out += struct.pack("<I", len(name)) + name
        for channel, width, kind in [("positions", 3, "f"), ("normals", 3, "f"), ("tangents", 3, "f"),
                                     ("binormals", 3, "f"), ("uvs", 2, "f"), ("colors", 1, "I")]:
            values = m.get(channel, [])
            out += struct.pack("<I", len(values))
            for v in values:
                out += struct.pack(f"<{width}{kind}", *(v if width > 1 else (v,)))
        for faces in ["position_faces", "normal_faces", "tangent_faces", "binormal_faces", "uv_faces"]:
            values = m.get(faces, [])
            out += struct.pack("<I", len(values))
            for f in values:
                out += struct.pack("<3I", *f)
        out += struct.pack("<I", 0)
    return bytes(out)


QUAD = dict(positions=[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], position_faces=[(0, 1, 2), (0, 2, 3)],
            normals=[(0, 0, 1)], normal_faces=[(0, 0, 0), (0, 0, 0)],
            uvs=[(0, 0), (1, 0), (1, 1), (0, 1)], uv_faces=[(0, 1, 2), (0, 2, 3)],
            colors=[0xFF102030] * 4)


class BrokenChannels(unittest.TestCase):
    def test_broken_channels_are_dropped_with_a_report(self):
        # (change to the quad, channels that reach Blender, words of the report)
        cases = [
            ({}, {"normals", "uvs", "colors"}, None),
            ({"normals": [(0, 0, 1)] * 2, "normal_faces": [(0, 0, 0), (1, 1, 1)]}, {"normals", "uvs", "colors"}, None),
            ({"normal_faces": [(0, 0, 0), (0, 0, 1)]}, {"uvs", "colors"}, "normal faces name normal 1"),
            ({"normal_faces": [], "normals": [(0, 0, 1)] * 3}, {"uvs", "colors"}, "normals 3 without normal faces"),
            ({"normal_faces": [(0, 0, 0)]}, {"uvs", "colors"}, "normal faces 1, position faces 2"),
            ({"colors": [0xFF000000] * 3}, {"normals", "uvs"}, "vertex colours 3, positions 4"),
            ({"uv_faces": [(0, 1, 2)]}, {"normals", "colors"}, "UV faces 1, position faces 2"),
            ({"uv_faces": [(0, 1, 2), (0, 2, 4)]}, {"normals", "colors"}, "UV faces name UV 4"),
            ({"position_faces": [(0, 1, 2), (0, 2, 2)]}, {"uvs", "colors"},
             "faces Blender cannot hold"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.sbm")
            for change, expected, words in cases:
                with self.subTest(change):
                    addon_scenes.empty_scene()
                    mesh = dict(QUAD, name="Quad", **change)
                    with open(path, "wb") as out:
                        out.write(sbm_file(mesh, dict(QUAD, name="Other")))
                    lines = []
                    objects = importing.import_file(bpy.context, path, lines.append)
                    self.assertEqual([o.name for o in objects], ["Quad", "Other"])
                    data = objects[0].data
                    found = {"normals": data.has_custom_normals, "uvs": len(data.uv_layers) > 0,
                             "colors": len(data.color_attributes) > 0}
                    self.assertEqual({k for k, v in found.items() if v}, expected)
                    if words is None:
                        self.assertEqual(lines, [])
                    else:
                        self.assertEqual(len(lines), 1, lines)
                        self.assertIn('Mesh "Quad"', lines[0])
                        self.assertIn(words, lines[0])

    def test_broken_position_faces_leave_the_mesh_out(self):
        addon_scenes.empty_scene()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.sbm")
            with open(path, "wb") as out:
                out.write(sbm_file(dict(QUAD, name="Bad", position_faces=[(0, 1, 2), (0, 2, 4)]),
                                   dict(QUAD, name="Good")))
            self.assertEqual(bpy.ops.import_mesh.sbm(filepath=path), {"FINISHED"})
        self.assertEqual([o.name for o in bpy.data.objects], ["Good"])


class HostileFiles(unittest.TestCase):
    def test_unreadable_files_report_and_add_nothing(self):
        source = pathlib.Path(addon_scenes.oracle("QUORVEL_SOURCE_DIR", "the source folder"))
        with tempfile.TemporaryDirectory() as folder:
            corpus = pathlib.Path(folder) / "corpus"
            subprocess.run(["bash", str(source / "fuzz" / "seeds" / "sbm.sh"), str(corpus)], check=True)
            samples = {}
            for path in sorted(corpus.iterdir()):
                data = path.read_bytes()
                samples[path.name] = data
                for cut in range(0, len(data), 13):
                    samples[f"{path.name}[:{cut}]"] = data[:cut]
                for k in range(0, len(data), 17):
                    samples[f"{path.name}^{k}"] = data[:k] + bytes([data[k] ^ 0xFF]) + data[k + 1:]
            samples["missing"] = None
            target = pathlib.Path(folder) / "hostile.sbm"
            refused = 0
            for name, data in samples.items():
                addon_scenes.empty_scene()
                if data is None:
                    target.unlink(missing_ok=True)
                else:
                    target.write_bytes(data)
                try:
                    quorvel.read(str(target), ignore_tangents=True)
                    reader_error = None
                except quorvel.Error as error:
                    reader_error = str(error)
                try:
                    bpy.ops.import_mesh.sbm(filepath=str(target))
                    self.assertIsNone(reader_error, name)
                except RuntimeError as error:
                    # The operator's error report, raised for a script caller:
                    # the reader's own text.
                    self.assertEqual(str(error).strip(), f"Error: {reader_error}", name)
                    self.assertEqual(len(bpy.data.objects), 0, name)
                    refused += 1
            self.assertGreater(refused, 10)
            self.assertLess(refused, len(samples))
