"""Scenes built by the add-on's tests, and what Blender itself says about them."""

import math
import os

import bpy
import numpy as np


def oracle(variable, what):
    """The path an environment variable names; without it the test skips,
    or fails when CI is set."""
    path = os.environ.get(variable)
    if path and os.path.exists(path):
        return path
    import unittest
    if os.environ.get("CI"):
        raise AssertionError(f"{what} is missing ({variable}; CI is set, so this fails instead of skipping)")
    raise unittest.SkipTest(f"{what} is missing ({variable})")


def empty_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)
    for mesh in list(bpy.data.meshes):
        bpy.data.meshes.remove(mesh)
    for curve in list(bpy.data.curves):
        bpy.data.curves.remove(curve)


def _named(name):
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    return obj


def _mirrored_uv_plane():
    # Two quads side by side; the right one's UVs are the left one's mirrored.
    mesh = bpy.data.meshes.new("MirroredPlane")
    verts = [(x, y, 0.0) for y in (0.0, 1.0) for x in (0.0, 1.0, 2.0)]
    mesh.from_pydata(verts, [], [(0, 1, 4, 3), (1, 2, 5, 4)])
    layer = mesh.uv_layers.new(name="UVMap")
    uv = [(0.1, 0.2), (0.9, 0.2), (0.9, 0.8), (0.1, 0.8), (0.9, 0.2), (0.1, 0.2), (0.1, 0.8), (0.9, 0.8)]
    layer.data.foreach_set("uv", np.array(uv, np.float32).ravel())
    obj = bpy.data.objects.new("MirroredPlane", mesh)
    bpy.context.collection.objects.link(obj)
    return obj


def _colors(obj, domain):
    mesh = obj.data
    attribute = mesh.color_attributes.new("Col", "BYTE_COLOR", domain)
    count = len(attribute.data)
    rng = np.random.default_rng(7)
    values = np.ones((count, 4), np.float32)
    values[:, :3] = rng.integers(0, 256, (count, 3)) / 255.0
    attribute.data.foreach_set("color_srgb", values.ravel())
    mesh.color_attributes.active_color = attribute


def build_scene():
    """Every kind of object the export meets; returns the names that must be
    exported, in order of creation."""
    empty_scene()
    ops = bpy.ops
    ops.mesh.primitive_cube_add(location=(0, 0, 0))
    _named("FlatCube")
    ops.mesh.primitive_uv_sphere_add(segments=24, ring_count=12, location=(3, 0, 0))
    _named("SmoothSphere")
    ops.object.shade_smooth()
    ops.mesh.primitive_cylinder_add(vertices=20, location=(6, 0, 0))
    cylinder = _named("Cylinder")
    ops.object.shade_smooth()
    cylinder.data.use_auto_smooth = True
    cylinder.data.auto_smooth_angle = math.radians(30)
    ops.mesh.primitive_cylinder_add(vertices=12, location=(9, 0, 0))
    custom = _named("CustomNormals")
    ops.object.shade_smooth()
    custom.data.use_auto_smooth = True
    custom.modifiers.new("Weighted", "WEIGHTED_NORMAL")
    ops.object.modifier_apply(modifier="Weighted")
    _mirrored_uv_plane()
    ops.mesh.primitive_ico_sphere_add(subdivisions=2, location=(0, 4, 0))
    _colors(_named("Colored"), "POINT")
    for i, (rotation, scale) in enumerate([((0.3, 0.0, 0.7), (1.0, 2.0, 0.5)),
                                            ((1.1, 0.4, -0.2), (0.5, 0.5, 3.0)),
                                            ((0.0, 2.0, 0.9), (-1.0, 1.5, 1.0))]):
        ops.mesh.primitive_cube_add(location=(3 * i, -4, 1), rotation=rotation)
        _named(f"Turned{i}").scale = scale
        ops.object.shade_smooth()
    ops.mesh.primitive_ico_sphere_add(subdivisions=2, location=(0, 8, 0))
    _named("Body")
    ops.mesh.primitive_ico_sphere_add(subdivisions=2, location=(0, 8, 0), scale=(1.2, 1.2, 1.2))
    _named("Body_cage")
    ops.mesh.primitive_ico_sphere_add(subdivisions=1, location=(4, 8, 0))
    _named("Misfit")
    ops.mesh.primitive_ico_sphere_add(subdivisions=2, location=(4, 8, 0))
    _named("Misfit_cage")
    ops.curve.primitive_bezier_circle_add(location=(0, 12, 0))
    curve = _named("Ring")
    curve.data.bevel_depth = 0.1
    ops.object.empty_add(location=(0, 0, 5))
    bpy.context.active_object.name = "Nothing"
    return ["FlatCube", "SmoothSphere", "Cylinder", "CustomNormals", "MirroredPlane", "Colored",
            "Turned0", "Turned1", "Turned2", "Body", "Misfit", "Ring"]


def read(collection, attribute, count, dtype, width):
    out = np.empty(count * width, dtype)
    collection.foreach_get(attribute, out)
    return out.reshape(count, width)


class Corners:
    """Blender's own data of an object's evaluated mesh at its loop-triangle
    corners, in world space and Blender's axes (computed through mathutils)."""

    def __init__(self, obj):
        depsgraph = bpy.context.evaluated_depsgraph_get()
        evaluated = obj.evaluated_get(depsgraph)
        mesh = evaluated.to_mesh()
        mesh.calc_loop_triangles()
        mesh.calc_normals_split()
        matrix = evaluated.matrix_world.copy()
        normal_matrix = matrix.to_3x3().inverted().transposed()
        self.mirrored = matrix.determinant() < 0
        order = (0, 2, 1) if self.mirrored else (0, 1, 2)
        loops = [t.loops[k] for t in mesh.loop_triangles for k in order]
        verts = [t.vertices[k] for t in mesh.loop_triangles for k in order]
        self.identity = matrix == matrix.Identity(4)
        self.local = np.array([mesh.vertices[v].co for v in verts], np.float32)
        self.positions = np.array([matrix @ mesh.vertices[v].co for v in verts], np.float64)
        self.normals = np.array([(normal_matrix @ mesh.loops[k].normal).normalized() for k in loops], np.float64)
        layer = mesh.uv_layers.active
        self.uvs = np.array([layer.data[k].uv for k in loops], np.float32) if layer else None
        self.triangles = len(mesh.loop_triangles)
        self.vertices = len(mesh.vertices)
        evaluated.to_mesh_clear()


def to_file(v):
    return np.stack((v[:, 0], v[:, 2], -v[:, 1]), axis=1)
