# What the scene-file tests run inside Blender share: the command line, the
# sbm tool, the scenes they make and per-corner data of Blender's meshes.
import atexit
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import bpy
import numpy as np
from mathutils import Vector  # noqa: F401 (for the tests)

# Debian's Blender 3.4 glTF importer still uses an alias numpy 1.24 removed.
if not hasattr(np, "bool"):
    np.bool = bool


def arguments():
    """--sbm PATH after Blender's own '--'."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if len(args) != 2 or args[0] != "--sbm":
        raise SystemExit("usage: blender -b --python FILE -- --sbm PATH")
    return args[1]


class Checks:
    """Collects failures, so that one run reports all of them."""

    def __init__(self):
        self.failures = []

    def expect(self, condition, text):
        if not condition:
            self.failures.append(text)
            print("FAIL:", text)
        return condition

    def finish(self):
        if self.failures:
            raise SystemExit("%d check(s) failed" % len(self.failures))
        print("all checks passed")


class Sbm:
    def __init__(self, path):
        self.path = path
        self.folder = tempfile.mkdtemp(prefix="sbm-blender-")
        atexit.register(shutil.rmtree, self.folder, True)

    def at(self, name):
        return os.path.join(self.folder, name)

    def run(self, *args):
        """(status, standard output, standard error) of one sbm command run in the folder."""
        done = subprocess.run([self.path, "-q", *args], cwd=self.folder, capture_output=True, text=True, timeout=120)
        return done.returncode, done.stdout, done.stderr

    def must(self, *args):
        status, out, err = self.run(*args)
        if status != 0:
            raise SystemExit("sbm %s failed (%d): %s" % (" ".join(args), status, err))
        return out, err


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def finish_object(ob, name):
    """Names it, triangulates it (the files compared hold triangles) and leaves it selected alone."""
    ob.name = name
    ob.data.name = name
    bpy.ops.object.select_all(action="DESELECT")
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob
    modifier = ob.modifiers.new("triangulate", "TRIANGULATE")
    modifier.keep_custom_normals = True
    bpy.ops.object.modifier_apply(modifier=modifier.name)
    return ob


def flat_cube(location=(0, 0, 0)):
    bpy.ops.mesh.primitive_cube_add(size=2, location=location)
    return finish_object(bpy.context.active_object, "FlatCube")


def smooth_sphere(location=(0, 0, 0)):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=24, ring_count=12, location=location)
    bpy.ops.object.shade_smooth()
    return finish_object(bpy.context.active_object, "SmoothSphere")


def auto_smooth_cylinder(location=(0, 0, 0)):
    bpy.ops.mesh.primitive_cylinder_add(vertices=20, location=location)
    ob = bpy.context.active_object
    bpy.ops.object.shade_smooth()
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.radians(30)
    return finish_object(ob, "AutoSmoothCylinder")


def custom_normals_mesh(location=(0, 0, 0)):
    """A grid whose normals all lean one way, as set by hand."""
    bpy.ops.mesh.primitive_grid_add(x_subdivisions=6, y_subdivisions=6, size=2, location=location)
    ob = bpy.context.active_object
    bpy.ops.object.shade_smooth()
    me = ob.data
    me.use_auto_smooth = True
    lean = [(0.3, 0.2, 1.0)] * len(me.loops)
    me.normals_split_custom_set([tuple(c / math.sqrt(sum(x * x for x in v)) for c in v) for v in lean])
    return finish_object(ob, "CustomNormals")


def mirror_lower_uvs(ob):
    """Mirrors the UVs of the faces below the object's centre, so that both handednesses occur."""
    me = ob.data
    uvs = me.uv_layers.active.data
    for polygon in me.polygons:
        if polygon.center.z < 0:
            for index in polygon.loop_indices:
                uvs[index].uv = (1.0 - uvs[index].uv[0], uvs[index].uv[1])


def place(ob, rotation_degrees, scale):
    ob.rotation_euler = [math.radians(a) for a in rotation_degrees]
    ob.scale = scale
    return ob


def paint_points(ob, color_of_vertex, byte=True):
    """One colour per vertex (the SBM file holds one per position): color_of_vertex(i) gives sRGB bytes (r, g, b, a)."""
    me = ob.data
    attribute = me.color_attributes.new("Col", "BYTE_COLOR" if byte else "FLOAT_COLOR", "POINT")
    for i, value in enumerate(attribute.data):
        value.color_srgb = [c / 255.0 for c in color_of_vertex(i)]
    me.color_attributes.active_color = attribute
    return attribute


def corners(ob):
    """Every corner of the evaluated object in world space: position, unit normal, UV (or None),
    unit tangent with its sign (or None), sRGB colour bytes (or None)."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    evaluated = ob.evaluated_get(depsgraph)
    me = evaluated.to_mesh()
    world = evaluated.matrix_world
    normal_matrix = world.to_3x3().inverted().transposed()
    me.calc_normals_split()
    if me.uv_layers.active is not None:
        me.calc_tangents()  # before the layers are looked at: it adds layers of its own
    uvs = me.uv_layers.active.data if me.uv_layers.active else None
    colours = me.color_attributes.active_color
    out = []
    for loop in me.loops:
        colour = None
        if colours is not None:
            item = colours.data[loop.vertex_index if colours.domain == "POINT" else loop.index]
            colour = tuple(int(round(c * 255.0)) for c in item.color_srgb)
        tangent = None
        if uvs is not None:
            t = (world.to_3x3() @ loop.tangent).normalized()
            tangent = (t, loop.bitangent_sign)
        out.append({
            "position": world @ me.vertices[loop.vertex_index].co,
            "normal": (normal_matrix @ loop.normal).normalized(),
            "uv": tuple(uvs[loop.index].uv) if uvs is not None else None,
            "tangent": tangent,
            "colour": colour,
        })
    evaluated.to_mesh_clear()
    return out


def import_file(path, said=None):
    """Imports a scene file into an empty scene; the mesh objects it made. With a list for `said`,
    what the importer printed (its own code prints past Python) is added to it."""
    empty_scene()
    if said is not None:
        with tempfile.TemporaryFile(mode="w+") as capture:
            sys.stdout.flush()
            saved = os.dup(1), os.dup(2)
            os.dup2(capture.fileno(), 1)
            os.dup2(capture.fileno(), 2)
            try:
                return import_file(path)
            finally:
                sys.stdout.flush()
                os.dup2(saved[0], 1)
                os.dup2(saved[1], 2)
                os.close(saved[0])
                os.close(saved[1])
                capture.seek(0)
                said.append(capture.read())
    extension = os.path.splitext(path)[1].lower()
    if extension in (".glb", ".gltf"):
        bpy.ops.import_scene.gltf(filepath=path)
    elif extension == ".obj":
        bpy.ops.wm.obj_import(filepath=path)
    elif extension == ".dae":
        bpy.ops.wm.collada_import(filepath=path)
    elif extension == ".fbx":
        bpy.ops.import_scene.fbx(filepath=path)
    else:
        raise SystemExit("no importer for " + path)
    return [ob for ob in bpy.data.objects if ob.type == "MESH"]


def key(corner, digits=4):
    p = corner["position"]
    uv = corner["uv"] or (0.0, 0.0)
    return (round(p.x, digits), round(p.y, digits), round(p.z, digits), round(uv[0], digits), round(uv[1], digits))


def match(reference, found):
    """For every found corner the reference corner at the same position and UV with the nearest normal, or None."""
    table = {}
    for corner in reference:
        table.setdefault(key(corner), []).append(corner)
    pairs = []
    for corner in found:
        candidates = table.get(key(corner), [])
        best = min(candidates, key=lambda c: c["normal"].angle(corner["normal"], math.pi), default=None)
        pairs.append((best, corner))
    return pairs


def degrees(a, b):
    return math.degrees(a.angle(b, math.pi))


def read_glb(path):
    """The JSON document and the binary chunk of a .glb file."""
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length]), data[20 + length + 8:]


def glb_names(path):
    return [mesh.get("name", "") for mesh in read_glb(path)[0]["meshes"]]


def glb_attribute(path, name):
    """The values of attribute `name` of the first primitive of every mesh of a .glb file, per mesh."""
    document, binary = read_glb(path)
    sizes = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
    result = []
    for mesh in document["meshes"]:
        attributes = mesh["primitives"][0]["attributes"]
        if name not in attributes:
            result.append(None)
            continue
        accessor = document["accessors"][attributes[name]]
        view = document["bufferViews"][accessor["bufferView"]]
        if accessor["componentType"] != 5126:
            raise SystemExit("%s: %s is not float" % (path, name))
        width = sizes[accessor["type"]]
        start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
        values = struct.unpack_from("<%df" % (width * accessor["count"]), binary, start)
        result.append([values[i:i + width] for i in range(0, len(values), width)])
    return result
