"""`cmake --install` puts the add-on folder, with the quorvel module inside,
and its zip under share/quorvel/blender; the zip installs and works through
Blender's add-on preferences in a Blender of its own."""

import os
import subprocess
import tempfile
import unittest
import zipfile

import bpy

import addon_scenes

SCRIPT = """
import sys, bpy
bpy.ops.preferences.addon_install(filepath=sys.argv[-2])
bpy.ops.preferences.addon_enable(module="io_mesh_sbm")
import io_mesh_sbm.sdk
assert io_mesh_sbm.sdk.quorvel.__file__.startswith(bpy.utils.user_resource("SCRIPTS")), io_mesh_sbm.sdk.quorvel.__file__
bpy.ops.export_mesh.sbm(filepath=sys.argv[-1], preset="LOW")
assert [m.name for m in io_mesh_sbm.sdk.quorvel.read(sys.argv[-1]).meshes] == ["Cube"]
"""


class Installed(unittest.TestCase):
    def test_install_and_use_the_zip(self):
        build = addon_scenes.oracle("QUORVEL_BUILD_DIR", "the build folder")
        with tempfile.TemporaryDirectory() as folder:
            prefix = os.path.join(folder, "prefix")
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
            share = os.path.join(prefix, "share", "quorvel", "blender")
            self.assertEqual(sorted(os.listdir(share)), ["io_mesh_sbm", "io_mesh_sbm.zip"])
            with zipfile.ZipFile(os.path.join(share, "io_mesh_sbm.zip")) as archive:
                names = archive.namelist()
            self.assertIn("io_mesh_sbm/__init__.py", names)
            self.assertTrue(any(n.startswith("io_mesh_sbm/quorvel.") and n.endswith(".so") for n in names))
            self.assertEqual(sorted(n.split("/", 1)[1] for n in names if not n.endswith("/")),
                             sorted(os.listdir(os.path.join(share, "io_mesh_sbm"))))
            env = dict(os.environ, BLENDER_USER_SCRIPTS=os.path.join(folder, "scripts"),
                       BLENDER_USER_CONFIG=os.path.join(folder, "config"))
            out = os.path.join(folder, "cube.sbm")
            result = subprocess.run([bpy.app.binary_path, "-b", "--factory-startup", "--python-exit-code", "1",
                                     "--python-expr", SCRIPT, "--", os.path.join(share, "io_mesh_sbm.zip"), out],
                                    capture_output=True, text=True, env=env)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertTrue(os.path.exists(out))
