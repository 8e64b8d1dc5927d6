"""The export run in Blender: the evaluated mesh of every eligible object
into one poly mesh each, the finishing step (smoothed normals, tangent
basis), then one write of the file. The run is a generator that yields a
report before each step, so that a caller can show progress and stop it
between steps; nothing is written unless it runs to its end."""

import bpy
import numpy as np

from . import axes, weld
from .options import effective
from .sdk import quorvel

# Objects whose evaluated state is a mesh.
ELIGIBLE_TYPES = frozenset({"MESH", "CURVE", "SURFACE", "FONT"})
CAGE_SUFFIX = "_cage"
_DBL_MIN = np.finfo(np.float64).tiny
# The float nearest to 1/255: a byte colour b reads as b times this, as the
# import plug-in stores it, so that it is written back as b.
_BYTE_TO_UNIT = np.float32(0.003921569)


def cage_of(obj):
    """The object that serves as obj's cage: its cage property, else an
    object named after it with the cage suffix; never obj itself."""
    chosen = getattr(obj, "sbm_cage", None)
    if chosen is None:
        chosen = bpy.data.objects.get(obj.name + CAGE_SUFFIX)
    return chosen if chosen is not obj else None


def collect(view_layer, selected_only):
    """The objects to export, in the view layer's order. An object that is
    another exported object's cage is part of that object, not one of its own."""
    objects = [o for o in view_layer.objects
               if o.type in ELIGIBLE_TYPES and (not selected_only or o.select_get(view_layer=view_layer))]
    cages = {cage_of(o) for o in objects}
    return [o for o in objects if o not in cages]


def _read(collection, attribute, count, dtype, width=1):
    out = np.empty(count * width, dtype)
    collection.foreach_get(attribute, out)
    return out.reshape(count, width) if width > 1 else out


def _matrix(obj):
    return np.array(obj.matrix_world, dtype=np.float64)


def _world_positions(mesh, matrix):
    co = _read(mesh.vertices, "co", len(mesh.vertices), np.float32, 3)
    return axes.to_file(co @ matrix[:3, :3].T + matrix[:3, 3]).astype(np.float32)


def _triangles(mesh, mirrored):
    """Vertex and loop indices (T, 3) of the loop triangles; a mirroring
    transform reverses their corner order (corners 1 and 2 swap places, as
    the export run reverses faces) so that they still face outwards."""
    mesh.calc_loop_triangles()
    count = len(mesh.loop_triangles)
    vertices = _read(mesh.loop_triangles, "vertices", count, np.int32, 3)
    loops = _read(mesh.loop_triangles, "loops", count, np.int32, 3)
    if mirrored:
        vertices, loops = vertices[:, [0, 2, 1]], loops[:, [0, 2, 1]]
    return np.ascontiguousarray(vertices), np.ascontiguousarray(loops)


def _unit(v):
    """Rows of v (float64) divided by their lengths, zero-length rows kept."""
    length = np.sqrt(np.einsum("ij,ij->i", v, v))
    ok = length >= _DBL_MIN
    v[ok] /= length[ok, None]
    return v


def mirrors(matrix):
    """Whether the matrix's 3x3 part has a negative determinant."""
    m = matrix[:3, :3]
    return float(np.dot(m[0], np.cross(m[1], m[2]))) < 0.0


def normal_matrix(matrix):
    """The transform of normals under the matrix, as the export run works it
    out: the inverse transpose of the 3x3 part up to a positive factor (the
    cofactors, scaled so that the largest is one and negated for a mirroring
    matrix), in single precision. A matrix that flattens space still gives
    normals a direction."""
    m = matrix[:3, :3]
    cofactors = np.stack([np.cross(m[(i + 1) % 3], m[(i + 2) % 3]) for i in range(3)])
    largest = np.abs(cofactors).max()
    factor = (-1.0 if mirrors(matrix) else 1.0) / (largest if largest > 0.0 else 1.0)
    return (cofactors * factor).astype(np.float32)


def corner_normals(mesh, loops, matrix):
    """The split normals at the triangle corners, in world and file axes,
    unit length and fixed as the export run's normals are."""
    mesh.calc_normals_split()
    normals = _read(mesh.loops, "normal", len(mesh.loops), np.float32, 3)
    world = normals[loops.ravel()] @ normal_matrix(matrix).T
    return weld.fix_floats(_unit(axes.to_file(world).astype(np.float64)).astype(np.float32))


def _corner_colors(mesh, vertices, loops):
    """Colours (3T, 3) of the active colour attribute at the triangle corners,
    or None."""
    attribute = mesh.color_attributes.active_color
    if attribute is None or attribute.domain not in ("POINT", "CORNER"):
        return None
    colors = _read(attribute.data, "color_srgb", len(attribute.data), np.float32, 4)[:, :3]
    if attribute.data_type == "BYTE_COLOR":
        colors = np.rint(colors * 255.0).astype(np.float32) * _BYTE_TO_UNIT
    return colors[(vertices if attribute.domain == "POINT" else loops).ravel()]


def vertex_colors_argb(corner_colors, corner_vertices, count):
    """One 0xAARRGGBB colour per position: the mean of its corners' colours,
    each channel times 255 truncated (alpha 255; positions without corners black)."""
    # The mean in double precision, so that corners of one colour give that
    # colour to the bit.
    sums = np.stack([np.bincount(corner_vertices, weights=corner_colors[:, c], minlength=count)
                     for c in range(3)], axis=1)
    met = np.bincount(corner_vertices, minlength=count)
    mean = (sums / np.maximum(met, 1)[:, None]).astype(np.float32)
    channels = np.clip(np.trunc(mean.astype(np.float64) * 255.0), 0, 255).astype(np.uint32)
    return (np.uint32(0xFF000000) | (channels[:, 0] << 16) | (channels[:, 1] << 8) | channels[:, 2]).astype(np.uint32)


def mixed_colors(corner_colors, corner_vertices):
    """How many positions have corners of different colours."""
    order = np.argsort(corner_vertices, kind="stable")
    v, c = corner_vertices[order], corner_colors[order]
    differs = (v[1:] == v[:-1]) & np.any(c[1:] != c[:-1], axis=1)
    return len(np.unique(v[1:][differs]))


def cage_faces(positions, vertices, cage_positions, cage_vertices):
    """Cage faces of the triangles: each corner's cage position, its distance
    from the mesh position (extrusion) and the unit direction towards it."""
    count = vertices.shape[0]
    at_cage = cage_positions[cage_vertices]
    difference = at_cage - positions[vertices]
    wide = difference.astype(np.float64)
    squares = np.einsum("ijk,ijk->ij", wide, wide)
    length = np.sqrt(squares)
    ok = length >= _DBL_MIN
    wide[ok] /= length[ok][:, None]
    faces = np.zeros(count, quorvel.CAGE_FACE_DTYPE)
    faces["directions"][:, :3] = wide.astype(np.float32)
    faces["extrusions"][:, :3] = np.sqrt(squares.astype(np.float32))
    faces["cage_positions"][:, :3] = at_cage
    faces["corners"] = 3
    return faces


class _Evaluated:
    """The evaluated mesh of an object for the duration of a with block."""

    def __init__(self, obj, depsgraph):
        self.object = obj.evaluated_get(depsgraph)
        self.mesh = None

    def __enter__(self):
        self.mesh = self.object.to_mesh()
        return self

    def __exit__(self, *exc):
        self.object.to_mesh_clear()
        return False


def _find_cage(obj, depsgraph, vertex_count, triangle_count, mirrored, log):
    """(cage positions, cage triangle vertices) of obj's cage when its
    evaluated mesh has the mesh's vertex and triangle counts, else None."""
    cage = cage_of(obj)
    if cage is None:
        return None
    if cage.type in ELIGIBLE_TYPES:
        with _Evaluated(cage, depsgraph) as evaluated:
            mesh = evaluated.mesh
            if mesh is not None:
                vertices, _ = _triangles(mesh, mirrored)
                if len(mesh.vertices) == vertex_count and len(vertices) == triangle_count:
                    return _world_positions(mesh, _matrix(evaluated.object)), vertices
    log(f"The object {obj.name} has the cage object {cage.name}, but its mesh doesn't have the same vertices "
        f"and triangles, so its cage won't be exported.")
    return None


def export_object(obj, depsgraph, geometry, options, log):
    """Adds obj's poly mesh to the geometry; False when it has nothing to export."""
    with _Evaluated(obj, depsgraph) as evaluated:
        mesh = evaluated.mesh
        if mesh is None:
            return False
        matrix = _matrix(evaluated.object)
        mirrored = mirrors(matrix)
        vertices, loops = _triangles(mesh, mirrored)
        if len(vertices) == 0:
            log(f"The object {obj.name} has no faces, so it won't be exported.")
            return False
        name = obj.name
        pm = geometry.add_mesh(name)
        positions = _world_positions(mesh, matrix)
        pm.positions = positions
        faces = {"position_faces": vertices}

        if options["export_uvs"]:
            layer = mesh.uv_layers.active
            if layer is None:
                log(f"The mesh {name} has no UV map, so UVs won't be exported for this mesh.")
            else:
                uvs = _read(layer.data, "uv", len(mesh.loops), np.float32, 2)[loops.ravel()]
                pm.uvs, index = weld.weld_exact(uvs)
                faces["uv_faces"] = index.reshape(-1, 3)

        if options["export_normals"] and not options["smooth_normals"]:
            pm.normals, index = weld.weld_normals(corner_normals(mesh, loops, matrix))
            faces["normal_faces"] = index.reshape(-1, 3)

        if options["export_colors"]:
            colors = _corner_colors(mesh, vertices, loops)
            if colors is None:
                log(f"The mesh {name} has no color attribute, so vcols won't be exported for this mesh.")
            else:
                pm.vertex_colors = vertex_colors_argb(colors, vertices.ravel(), len(positions))
                mixed = mixed_colors(colors, vertices.ravel())
                if mixed:
                    log(f"The mesh {name} has {mixed} "
                        + ("vertex whose faces give it" if mixed == 1 else "vertices whose faces give them")
                        + " different vertex colors; the file holds one color per vertex, so each gets the "
                          "average of its faces' colors.")

        for channel, index in faces.items():
            setattr(pm, channel, index.astype(np.uint32))

        if options["export_cage"]:
            found = _find_cage(obj, depsgraph, len(positions), len(vertices), mirrored, log)
            if found is not None:
                pm.cage_faces = cage_faces(positions, vertices, *found)
    return True


def finish(mesh, options):
    """The finishing step of one mesh, as steps (text, callable)."""
    name = mesh.name
    steps = []
    if (options["export_normals"] and options["smooth_normals"]) or (
            options["export_tangents"] and len(mesh.normals) == 0):
        steps.append((f"Smoothing vertex normal for mesh {name} ...", mesh.smooth_normals))
    if options["export_tangents"] and len(mesh.uvs) > 0 and len(mesh.uv_faces) > 0:
        steps.append((f"Calculating tangent basis for mesh {name} ...", mesh.tangent_basis))
    return steps


def run(view_layer, depsgraph, filepath, values, selected_only, log):
    """The export as a generator of reports (text, percent); its value is True
    when the file was written. Errors of the module (quorvel.Error,
    ValueError) reach the caller."""
    options = effective(values)
    log(f"Meshes will be exported to {filepath}")
    yield "Counting scene objects ...", 0
    objects = collect(view_layer, selected_only)
    if not objects:
        log("Couldn't collect any valid object... Is the scene empty?")
        return False

    geometry = quorvel.Geometry(filepath)
    for i, obj in enumerate(objects):
        yield f"Exporting object {obj.name} ...", i * 100 // len(objects)
        export_object(obj, depsgraph, geometry, options, log)
    if len(geometry) == 0:
        log("Couldn't collect any valid mesh... Is the scene empty?")
        return False

    meshes = geometry.meshes
    for i, mesh in enumerate(meshes):
        percent = i * 100 // len(meshes)
        for text, step in finish(mesh, options):
            yield text, percent
            step()
        yield f"Adding mesh {mesh.name} to the exportation geometry...", percent
    yield "Writing the file ...", 100
    geometry.write(filepath)
    log("The scene was exported successfully.")
    return True


class Stopped(Exception):
    """The caller's progress function asked the run to stop."""


def export_file(context, filepath, values, selected_only, log, progress=None):
    """Runs the export to its end; progress(text, percent) returning False
    stops it before the next step (Stopped is raised, nothing is written)."""
    steps = run(context.view_layer, context.evaluated_depsgraph_get(), filepath, values, selected_only, log)
    while True:
        try:
            text, percent = next(steps)
        except StopIteration as done:
            return done.value
        if progress is not None and progress(text, percent) is False:
            steps.close()
            raise Stopped()
