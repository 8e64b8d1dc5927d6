"""The import run in Blender: one object per poly mesh of the file, after the
import plug-in's channel checks. A broken channel is dropped with a problem
line naming the mesh; a mesh whose position faces are broken is not built."""

from dataclasses import dataclass, field

import bpy
import numpy as np

from . import axes
from .sdk import quorvel

# The float nearest to 1/255: byte 255 gives exactly 1.
_BYTE_TO_UNIT = np.float32(0.003921569)


def _needed(faces):
    """The channel size that faces (F, 3) need: the largest index plus one."""
    return 0 if len(faces) == 0 else int(faces.max()) + 1


@dataclass
class Channels:
    """What one poly mesh can bring into Blender."""
    buildable: bool = True
    normals: bool = False
    colors: bool = False
    uvs: bool = False
    problems: list = field(default_factory=list)


def check_channels(mesh):
    """The import plug-in's checks of every channel that is copied."""
    check = Channels()
    name = f'Mesh "{mesh.name}": '
    positions = len(mesh.positions)
    faces = mesh.position_faces
    needed = _needed(faces)
    if needed > positions:
        check.buildable = False
        check.problems.append(f"{name}not built: position faces name position {needed - 1}, positions {positions}")
        return check

    normals = len(mesh.normals)
    if normals:
        dropped = f"{name}normals dropped (averaged instead): "
        normal_faces = mesh.normal_faces
        if len(normal_faces):
            needed = _needed(normal_faces)
            if needed > normals:
                check.problems.append(f"{dropped}normal faces name normal {needed - 1}, normals {normals}")
            elif len(normal_faces) != len(faces):
                check.problems.append(f"{dropped}normal faces {len(normal_faces)}, position faces {len(faces)}")
            else:
                check.normals = True
        elif normals == positions:
            check.normals = True
        else:
            check.problems.append(f"{dropped}normals {normals} without normal faces, positions {positions}")

    colors = len(mesh.vertex_colors)
    if 1 <= colors < 2**31:
        check.colors = colors >= positions
        if not check.colors:
            check.problems.append(f"{name}vertex colours dropped: vertex colours {colors}, positions {positions}")

    uvs = len(mesh.uvs)
    uv_faces = mesh.uv_faces
    if uvs and len(uv_faces):
        dropped = f"{name}UVs dropped: "
        if len(uv_faces) != len(faces):
            check.problems.append(f"{dropped}UV faces {len(uv_faces)}, position faces {len(faces)}")
        elif _needed(uv_faces) > uvs:
            check.problems.append(f"{dropped}UV faces name UV {_needed(uv_faces) - 1}, UVs {uvs}")
        else:
            check.uvs = True
    return check


def colors_from_argb(argb):
    """(N, 4) float32 sRGB colours (alpha 1) from 0xAARRGGBB words."""
    out = np.ones((len(argb), 4), np.float32)
    for c, shift in enumerate((16, 8, 0)):
        out[:, c] = ((argb >> shift) & 0xFF).astype(np.float32) * _BYTE_TO_UNIT
    return out


def build_mesh(source, check):
    """A new Blender mesh of the poly mesh; returns (mesh, problems)."""
    problems = []
    faces = source.position_faces.astype(np.int32)
    count = len(faces)
    mesh = bpy.data.meshes.new(source.name)
    mesh.vertices.add(len(source.positions))
    mesh.vertices.foreach_set("co", axes.to_blender(source.positions).astype(np.float32).ravel())
    mesh.loops.add(3 * count)
    mesh.loops.foreach_set("vertex_index", faces.ravel())
    mesh.polygons.add(count)
    mesh.polygons.foreach_set("loop_start", np.arange(0, 3 * count, 3, dtype=np.int32))
    mesh.polygons.foreach_set("loop_total", np.full(count, 3, np.int32))
    mesh.polygons.foreach_set("use_smooth", np.ones(count, bool))

    if check.uvs:
        layer = mesh.uv_layers.new(name="UVMap")
        layer.data.foreach_set("uv", source.uvs[source.uv_faces.ravel()].ravel())
    if check.colors:
        attribute = mesh.color_attributes.new("Col", "BYTE_COLOR", "POINT")
        attribute.data.foreach_set("color_srgb", colors_from_argb(source.vertex_colors[:len(source.positions)]).ravel())
        mesh.color_attributes.active_color = attribute

    mesh.update(calc_edges=True)
    # Faces that name a corner twice are removed by Blender's own check; the
    # corners then no longer match the file's normals.
    repeated = (faces[:, 0] == faces[:, 1]) | (faces[:, 1] == faces[:, 2]) | (faces[:, 0] == faces[:, 2])
    if repeated.any() and mesh.validate(verbose=False, clean_customdata=False) and check.normals:
        problems.append(f'Mesh "{source.name}": normals dropped (averaged instead): faces Blender cannot hold removed')
        check.normals = False
    if check.normals:
        set_custom_normals(mesh, source, faces)
    return mesh, problems


def set_custom_normals(mesh, source, faces):
    """The file's corner normals as the mesh's custom split normals."""
    normal_faces = (source.normal_faces if len(source.normal_faces) else source.position_faces).ravel()
    corners = faces.ravel()
    mesh.use_auto_smooth = True
    # Where every corner of a vertex has the same normal, Blender takes them
    # per vertex, which it reads several times faster than per corner.
    index = np.zeros(len(mesh.vertices), normal_faces.dtype)
    index[corners] = normal_faces
    if np.array_equal(index[corners], normal_faces):
        mesh.normals_split_custom_set_from_vertices(axes.to_blender(source.normals[index]))
        return
    corner = axes.to_blender(source.normals[normal_faces])
    per_vertex = np.zeros((len(mesh.vertices), 3), np.float32)
    per_vertex[corners] = corner
    if np.array_equal(per_vertex[corners], corner):
        mesh.normals_split_custom_set_from_vertices(per_vertex)
    else:
        mesh.normals_split_custom_set(corner)


def import_file(context, filepath, log, progress=None):
    """Adds one object per buildable poly mesh of the file to the context's
    collection. Returns the new objects; a file that cannot be read raises
    quorvel.Error and adds nothing."""
    geometry = quorvel.read(filepath, ignore_tangents=True)
    meshes = geometry.meshes
    added = []
    for i, source in enumerate(meshes):
        if progress is not None:
            progress(f"Creating object {source.name}", i * 100 // max(len(meshes), 1))
        check = check_channels(source)
        for line in check.problems:
            log(line)
        if not check.buildable:
            continue
        mesh, problems = build_mesh(source, check)
        for line in problems:
            log(line)
        obj = bpy.data.objects.new(source.name, mesh)
        context.collection.objects.link(obj)
        added.append(obj)
    return added
