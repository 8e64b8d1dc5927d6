"""Benchmark of the Blender add-on, run by Blender itself:

    build/release/bench/bench_blender [--triangles N] [--repeat R]

On one grid of N triangles (default 1 000 000) with UVs and smooth normals:
the SBM export with UVs, normals and tangents against Blender's glTF export
of the same object with tangents, and the SBM import of that file against
the glTF import of the glTF file, in the same run. Each time is the median of
R runs (default 3); ratio = ours / baseline. --shading flat gives every
triangle corner its face's normal (hard edges everywhere) in place of smooth
vertex normals."""

import argparse
import math
import os
import statistics
import sys
import tempfile
import time

import bpy
import numpy as np

args = sys.argv[sys.argv.index("--") + 1:]
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.abspath(args[0]))
parser = argparse.ArgumentParser(prog="bench_blender")
parser.add_argument("--triangles", type=int, default=1_000_000)
parser.add_argument("--repeat", type=int, default=3)
parser.add_argument("--shading", choices=["smooth", "flat"], default="smooth")
options = parser.parse_args(args[1:])

import io_mesh_sbm  # noqa: E402

io_mesh_sbm.register()
# Blender 3.4's glTF importer still uses np.bool, which numpy 1.24 removed.
if not hasattr(np, "bool"):
    np.bool = bool


def clear():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    for mesh in list(bpy.data.meshes):
        bpy.data.meshes.remove(mesh)


def make_grid(triangles):
    clear()
    side = max(2, int(math.sqrt(triangles / 2)) + 1)
    bpy.ops.mesh.primitive_grid_add(x_subdivisions=side, y_subdivisions=side, size=2.0, calc_uvs=True)
    if options.shading == "smooth":
        bpy.ops.object.shade_smooth()
    obj = bpy.context.active_object
    obj.name = "Grid"
    # Some relief, so that normals and tangents differ from vertex to vertex.
    co = np.empty(len(obj.data.vertices) * 3, np.float32)
    obj.data.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3)
    co[:, 2] = 0.1 * np.sin(7.0 * co[:, 0]) * np.cos(5.0 * co[:, 1])
    obj.data.vertices.foreach_set("co", co.ravel())
    obj.data.update()
    return obj


def median_time(action, before=None):
    times = []
    for _ in range(options.repeat):
        if before is not None:
            before()
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


with tempfile.TemporaryDirectory() as folder:
    sbm = os.path.join(folder, "grid.sbm")
    glb = os.path.join(folder, "grid.glb")
    grid = make_grid(options.triangles)
    grid.data.calc_loop_triangles()
    triangles = len(grid.data.loop_triangles)

    export_ours = median_time(lambda: bpy.ops.export_mesh.sbm(
        filepath=sbm, export_uvs=True, export_normals=True, export_tangents=True))
    export_gltf = median_time(lambda: bpy.ops.export_scene.gltf(
        filepath=glb, export_format="GLB", export_tangents=True, export_normals=True, export_texcoords=True,
        export_materials="NONE", export_colors=False, export_apply=True))

    import_ours = median_time(lambda: bpy.ops.import_mesh.sbm(filepath=sbm), clear)
    import_gltf = median_time(lambda: bpy.ops.import_scene.gltf(filepath=glb), clear)

print(f"triangles {triangles}, {options.shading} shading, median of {options.repeat}")
for name, ours, baseline in [("export (UVs, normals, tangents) vs glTF export with tangents", export_ours, export_gltf),
                             ("import vs glTF import", import_ours, import_gltf)]:
    print(f"{name}: {ours:.3f} s / {baseline:.3f} s  ratio {ours / baseline:.3f}")
sys.stdout.flush()
os._exit(0)
