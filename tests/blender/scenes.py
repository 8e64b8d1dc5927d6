"""The test scenes, made in Blender: one object for each kind of mesh data the
converters must carry, all triangulated, with UVs and smooth or flat
shading as named. Imported by the Blender test scripts."""

import math

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector


def clear():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def _triangulate(obj):
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    bm.to_mesh(obj.data)
    bm.free()


def _finish(obj, name, smooth, location=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    obj.name = name
    obj.data.name = name
    for polygon in obj.data.polygons:
        polygon.use_smooth = smooth
    _triangulate(obj)
    obj.location = location
    obj.rotation_euler = Euler([math.radians(a) for a in rotation])
    obj.scale = scale
    return obj


def _active():
    return bpy.context.view_layer.objects.active


def flat_cube(name, **placement):
    bpy.ops.mesh.primitive_cube_add(size=2)
    return _finish(_active(), name, False, **placement)


def smooth_sphere(name, **placement):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=16, ring_count=8, radius=1, calc_uvs=True)
    return _finish(_active(), name, True, **placement)


def auto_smooth_cylinder(name, **placement):
    """Smooth shading split at edges sharper than 30 degrees: the rims are
    hard, the side smooth."""
    bpy.ops.mesh.primitive_cylinder_add(vertices=12, radius=1, depth=2, calc_uvs=True)
    obj = _finish(_active(), name, True, **placement)
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(30)
    return obj


def custom_normals(name, **placement):
    """A bent grid whose corner normals are set by hand, tilted away from the
    face normals."""
    bpy.ops.mesh.primitive_grid_add(x_subdivisions=4, y_subdivisions=4, size=2, calc_uvs=True)
    obj = _active()
    for v in obj.data.vertices:
        v.co.z = 0.2 * math.sin(2.0 * v.co.x) * math.cos(1.5 * v.co.y)
    obj = _finish(obj, name, True, **placement)
    mesh = obj.data
    mesh.use_auto_smooth = True
    normals = []
    for loop in mesh.loops:
        co = mesh.vertices[loop.vertex_index].co
        normals.append(Vector((0.3 * co.x, -0.2 * co.y + 0.1 * (loop.index % 3), 1.0)).normalized())
    mesh.normals_split_custom_set(normals)
    return obj


def mirrored_uv_island(name, **placement):
    """A grid whose right half has its UVs mirrored in u: the tangent frames
    there are left-handed."""
    bpy.ops.mesh.primitive_grid_add(x_subdivisions=4, y_subdivisions=2, size=2, calc_uvs=True)
    obj = _finish(_active(), name, True, **placement)
    mesh = obj.data
    uv = mesh.uv_layers.active.data
    for polygon in mesh.polygons:
        if polygon.center.x > 0:
            for index in polygon.loop_indices:
                u, v = uv[index].uv
                uv[index].uv = (1.5 - u, v)
    return obj


def painted_cube(name, **placement):
    """A flat cube with each side painted its own colour (per corner, so
    each corner position carries three colours)."""
    obj = flat_cube(name, **placement)
    mesh = obj.data
    colours = mesh.color_attributes.new("Col", "BYTE_COLOR", "CORNER")
    palette = [(1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1), (1, 1, 0, 1), (0, 1, 1, 1), (1, 0, 1, 1)]
    for polygon in mesh.polygons:
        centre = polygon.center
        axis = max(range(3), key=lambda i: abs(centre[i]))
        side = 2 * axis + (1 if centre[axis] > 0 else 0)
        for index in polygon.loop_indices:
            colours.data[index].color = palette[side]
    return obj


# Every object of the scene: maker, name, placement. The placements give
# three objects rotations with non-uniform scales and one a mirror (scale -1
# on one axis); the rest are only moved apart.
SCENE = [
    (flat_cube, "FlatCube", dict(location=(0, 0, 0))),
    (smooth_sphere, "SmoothSphere", dict(location=(3, 0, 0))),
    (auto_smooth_cylinder, "AutoSmoothCylinder", dict(location=(6, 0, 0))),
    (custom_normals, "CustomNormals", dict(location=(9, 0, 0))),
    (mirrored_uv_island, "MirroredUVIsland", dict(location=(12, 0, 0))),
    (painted_cube, "PaintedColours", dict(location=(15, 0, 0))),
    (smooth_sphere, "StretchedSphere", dict(location=(0, 4, 0), rotation=(30, 45, 60), scale=(1, 2.5, 0.5))),
    (flat_cube, "StretchedCube", dict(location=(4, 4, 0), rotation=(-20, 10, 75), scale=(3, 1, 0.4))),
    (auto_smooth_cylinder, "StretchedCylinder", dict(location=(8, 4, 0), rotation=(90, 0, 33), scale=(0.5, 0.7, 2))),
    (smooth_sphere, "MirroredSphere", dict(location=(12, 4, 0), rotation=(0, 0, 20), scale=(-1, 1, 1))),
]


def make_scene():
    """The whole scene in a fresh file; answers its objects by name."""
    clear()
    for maker, name, placement in SCENE:
        maker(name, **placement)
    bpy.context.view_layer.update()
    return {obj.name: obj for obj in bpy.context.scene.objects}


# Export to each format with the settings an artist uses by default.
def export(path, kind):
    if kind == "glb":
        bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_colors=True, export_tangents=False)
    elif kind == "fbx":
        bpy.ops.export_scene.fbx(filepath=path, mesh_smooth_type="OFF")
    elif kind == "obj":
        bpy.ops.wm.obj_export(filepath=path, export_colors=True, export_materials=False)
    else:
        raise ValueError("unknown format " + kind)
