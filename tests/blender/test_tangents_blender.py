"""How close the exported tangents are to Blender's own calc_tangents() on
the same triangles: printed as a figure, not a pass mark (the calculator's
reference is what the export must equal, and the export tests check that)."""

import os
import tempfile
import unittest

import bpy
import numpy as np

import addon_scenes
from io_mesh_sbm import exporting
from io_mesh_sbm.sdk import quorvel


class TangentsAgainstBlender(unittest.TestCase):
    def test_report_the_difference(self):
        addon_scenes.build_scene()
        options = {"export_uvs": True, "export_normals": True, "smooth_normals": False,
                   "export_tangents": True, "export_cage": False, "export_colors": False}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "tangents.sbm")
            exporting.export_file(bpy.context, path, options, False, lambda line: None)
            meshes = quorvel.read(path).meshes
        depsgraph = bpy.context.evaluated_depsgraph_get()
        equal = total = 0
        largest = 0.0
        for mesh in meshes:
            obj = bpy.data.objects[mesh.name]
            # Objects that are only moved: their tangents are the mesh's own.
            if obj.matrix_world.to_3x3() != obj.matrix_world.to_3x3().Identity(3) or obj.type != "MESH":
                continue
            evaluated = obj.evaluated_get(depsgraph)
            data = evaluated.to_mesh()
            sizes = addon_scenes.read(data.polygons, "loop_total", len(data.polygons), np.int32, 1)
            if sizes.max() > 4:  # Blender computes tangents of triangles and quads only
                evaluated.to_mesh_clear()
                continue
            data.calc_loop_triangles()
            data.calc_tangents()
            loops = addon_scenes.read(data.loop_triangles, "loops", len(data.loop_triangles), np.int32, 3).ravel()
            theirs = addon_scenes.read(data.loops, "tangent", len(data.loops), np.float32, 3)[loops]
            evaluated.to_mesh_clear()
            ours = mesh.tangents[mesh.tangent_faces.ravel()]
            ours = np.stack((ours[:, 0], -ours[:, 2], ours[:, 1]), axis=1)
            # Equal as floats: the axis change turns some +0 into -0.
            equal += int((ours == theirs).all(axis=1).sum())
            total += len(ours)
            cosine = np.einsum("ij,ij->i", ours.astype(np.float64), theirs.astype(np.float64))
            cosine /= np.linalg.norm(ours, axis=1) * np.linalg.norm(theirs, axis=1)
            largest = max(largest, float(np.degrees(np.arccos(np.clip(cosine, -1, 1))).max()))
        print(f"\ntangents against Blender's calc_tangents: {equal} of {total} corners equal to the bit, "
              f"largest angle {largest:.6g} degrees")
        self.assertGreater(total, 0)
