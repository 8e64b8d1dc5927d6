"""Blender as the reference for the geometry the two converters give.

Run inside Blender (see CMakeLists.txt):
    blender -b --factory-startup --python-exit-code 1 --python geometry_compare.py --
        --format glb|fbx|obj --sbm SBM --maxhost MAXHOST --plugins DIR --work DIR

Makes the test scenes (scenes.py), exports them from Blender in the format
named, converts the file with `sbm convert --tangents` and exports it with
`maxhost export` (UVs, normals, tangents, colours), then compares every face
corner of both SBM files with Blender's evaluated data placed in the world:
positions, normals (unit length, direction), the side each triangle faces,
and the tangent frame (direction and handedness) against Blender's own
MikkTSpace on the same mesh placed in the world. Prints one line per object
and result, and fails when any figure is outside its limit."""

import argparse
import math
import os
import subprocess
import sys

import bpy
from mathutils import Matrix, Vector, kdtree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenes  # noqa: E402
import sbm_file  # noqa: E402

# Blender's world (z up) in the files' axes (y up): (x, y, z) -> (x, z, -y),
# as Blender's glTF, FBX and OBJ exporters write by default.
TO_FILE = Matrix(((1, 0, 0), (0, 0, 1), (0, -1, 0)))

# Limits. Positions are compared in the file's units scaled back to
# Blender's; the export run keys normals to four decimals (the first one met
# is kept), so its normals and tangents get more room.
LIMITS = {
    "convert": {"position": 1e-5, "normal_deg": 0.01, "tangent_deg": 0.02},
    "export": {"position": 1e-5, "normal_deg": 0.02, "tangent_deg": 0.05},
}
# Normals are unit length but where the file's own are kept as they are
# (sbm convert under the identity): OBJ writes four decimals.
UNIT_LENGTH = {"glb": 1e-5, "fbx": 1e-5, "obj": 1e-4}


def parse_arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    parser = argparse.ArgumentParser()
    parser.add_argument("--format", required=True, choices=["glb", "fbx", "obj"])
    parser.add_argument("--sbm", required=True)
    parser.add_argument("--maxhost", required=True)
    parser.add_argument("--plugins", required=True)
    parser.add_argument("--work", required=True)
    return parser.parse_args(argv)


def angle_deg(a, b):
    """The angle between two vectors in double precision (mathutils works in
    single precision, whose acos cannot tell angles below 0.02 degrees)."""
    ax, ay, az = (float(c) for c in a)
    bx, by, bz = (float(c) for c in b)
    cross = math.sqrt((ay * bz - az * by) ** 2 + (az * bx - ax * bz) ** 2 + (ax * by - ay * bx) ** 2)
    dot = ax * bx + ay * by + az * bz
    if cross == 0 and dot <= 0:
        return 180.0
    return math.degrees(math.atan2(cross, dot))


class Corner:
    __slots__ = ("position", "normal", "tangent", "sign")

    def __init__(self, position, normal, tangent, sign):
        self.position, self.normal, self.tangent, self.sign = position, normal, tangent, sign


def world_reference(obj):
    """Blender's data of one object placed in the world, in the files' axes:
    a list of triangles, each three Corners in Blender's loop order, and
    whether the transform mirrors. Normals are Blender's split normals by the
    inverse transpose; tangents come from
    Blender's MikkTSpace on a copy of the mesh built in world space (faces
    reversed when mirrored, those normals as its custom normals)."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    evaluated = obj.evaluated_get(depsgraph)
    mesh = evaluated.to_mesh()
    mesh.calc_normals_split()
    matrix = obj.matrix_world.copy()
    linear = matrix.to_3x3()
    normal_matrix = linear.inverted().transposed()
    mirrored = linear.determinant() < 0

    positions = [matrix @ v.co for v in mesh.vertices]
    normals = [(normal_matrix @ loop.normal).normalized() for loop in mesh.loops]
    uv = mesh.uv_layers.active.data
    polygons = [list(p.loop_indices) for p in mesh.polygons]
    for loops in polygons:
        if len(loops) != 3:
            raise RuntimeError(obj.name + ": the scene must be triangulated")

    # The world copy: world loop order per polygon (first corner kept, the
    # others reversed when mirrored).
    order = [[l[0], l[2], l[1]] if mirrored else l for l in polygons]
    world = bpy.data.meshes.new(obj.name + "_world")
    world.from_pydata(positions, [], [[mesh.loops[l].vertex_index for l in loops] for loops in order])
    world_uv = world.uv_layers.new(name="UV").data
    flat = [l for loops in order for l in loops]
    for index, loop in enumerate(flat):
        world_uv[index].uv = uv[loop].uv
    # Custom normals count on smooth faces only.
    world.polygons.foreach_set("use_smooth", [True] * len(world.polygons))
    world.use_auto_smooth = True
    world.normals_split_custom_set([normals[l] for l in flat])
    world.calc_tangents()
    tangent_of = {}
    for index, loop in enumerate(flat):
        world_loop = world.loops[index]
        tangent_of[loop] = (world_loop.tangent.copy(), world_loop.bitangent_sign)

    triangles = []
    for loops in polygons:
        corners = []
        for l in loops:
            tangent, sign = tangent_of[l]
            corners.append(Corner(TO_FILE @ positions[mesh.loops[l].vertex_index], TO_FILE @ normals[l],
                                  (TO_FILE @ tangent).normalized(), sign))
        triangles.append(corners)
    evaluated.to_mesh_clear()
    bpy.data.meshes.remove(world)
    return triangles, mirrored


def facing(corners, mirrored=False):
    """Whether a triangle turns to the side of its corner normals; Blender's
    own triangles under a mirroring transform are shown the other way."""
    a, b, c = (Vector(k.position) for k in corners)
    turn = (b - a).cross(c - a)
    if mirrored:
        turn = -turn
    return all(turn.dot(Vector(k.normal)) > 0 for k in corners)


def sbm_triangles(mesh):
    """The corners of an SBM mesh, three per position face."""
    def faces(name, fallback="positionFaces"):
        return mesh[name] if mesh[name] else mesh[fallback]

    normal_faces = faces("normalFaces")
    out = []
    for f, face in enumerate(mesh["positionFaces"]):
        corners = []
        for k in range(3):
            normal = Vector(mesh["normals"][normal_faces[f][k]])
            tangent = binormal = None
            if mesh["tangentFaces"]:
                tangent = Vector(mesh["tangents"][mesh["tangentFaces"][f][k]])
                binormal = Vector(mesh["binormals"][mesh["binormalFaces"][f][k]])
            sign = 0.0 if tangent is None else (1.0 if normal.cross(tangent).dot(binormal) > 0 else -1.0)
            corners.append(Corner(Vector(mesh["positions"][face[k]]), normal, tangent, sign))
        out.append(corners)
    return out


def bounds_diagonal(points):
    lo = [min(p[i] for p in points) for i in range(3)]
    hi = [max(p[i] for p in points) for i in range(3)]
    return math.dist(lo, hi)


def compare(reference, mirrored, got, limits, unit_length):
    """Compares one object's SBM triangles with Blender's; answers the figures
    and the list of failures."""
    problems = []
    figures = {"triangles": len(got), "position": 0.0, "normal_deg": 0.0, "unit": 0.0, "tangent_deg": 0.0,
               "against": 0, "handedness": 0, "scale": 1.0}
    if len(got) != len(reference):
        problems.append("%d triangles, Blender has %d" % (len(got), len(reference)))
        return figures, problems
    # The file's unit: FBX from Blender is in centimetres.
    ratio = bounds_diagonal([k.position for t in got for k in t]) / bounds_diagonal(
        [k.position for t in reference for k in t])
    scale = min((1.0, 100.0, 0.01), key=lambda s: abs(ratio / s - 1))
    if abs(ratio / scale - 1) > 1e-4:
        problems.append("size %.6g times Blender's" % ratio)
        return figures, problems
    figures["scale"] = scale

    tree = kdtree.KDTree(len(reference))
    for i, t in enumerate(reference):
        tree.insert(sum((Vector(k.position) for k in t), Vector()) / 3, i)
    tree.balance()
    used = set()
    for triangle in got:
        for k in triangle:
            k.position = k.position / scale
        centre = sum((k.position for k in triangle), Vector()) / 3
        _, index, _ = tree.find(centre)
        if index in used:
            problems.append("two triangles at one of Blender's")
            break
        used.add(index)
        ref = reference[index]
        if facing(triangle) != facing(ref, mirrored):
            figures["against"] += 1
        for k in triangle:
            r = min(ref, key=lambda c: (Vector(c.position) - k.position).length)
            figures["position"] = max(figures["position"], (Vector(r.position) - k.position).length)
            figures["unit"] = max(figures["unit"], abs(k.normal.length - 1))
            figures["normal_deg"] = max(figures["normal_deg"], angle_deg(k.normal, r.normal))
            if k.tangent is not None:
                figures["tangent_deg"] = max(figures["tangent_deg"], angle_deg(k.tangent, r.tangent))
                if k.sign != r.sign:
                    figures["handedness"] += 1
    if figures["position"] > limits["position"]:
        problems.append("positions up to %.3g off" % figures["position"])
    if figures["unit"] > unit_length:
        problems.append("normals up to %.3g from unit length" % figures["unit"])
    if figures["normal_deg"] > limits["normal_deg"]:
        problems.append("normals up to %.4g degrees off" % figures["normal_deg"])
    if figures["against"]:
        problems.append("%d triangles face the other way" % figures["against"])
    if got and got[0][0].tangent is None:
        problems.append("no tangents")
    elif figures["tangent_deg"] > limits["tangent_deg"]:
        problems.append("tangents up to %.4g degrees off" % figures["tangent_deg"])
    if figures["handedness"]:
        problems.append("%d corners of the other handedness" % figures["handedness"])
    return figures, problems


def run(command, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)
    return result.returncode, result.stdout + result.stderr


def main():
    args = parse_arguments()
    os.makedirs(args.work, exist_ok=True)
    objects = scenes.make_scene()
    source = os.path.join(args.work, "scene." + args.format)
    scenes.export(source, args.format)
    # Both keep the file's normals: sbm convert as they are, the export run
    # through the host's explicit normals.
    world = {name: world_reference(obj) for name, obj in objects.items()}
    reference = {"convert": world, "export": world}

    converted = os.path.join(args.work, "converted.sbm")
    exported = os.path.join(args.work, "exported.sbm")
    for stale in (converted, exported):
        if os.path.exists(stale):
            os.remove(stale)
    failures = []
    status, convert_text = run([args.sbm, "convert", source, converted, "--tangents"])
    if status != 0:
        failures.append("sbm convert failed (%d): %s" % (status, convert_text))
    environment = dict(os.environ, QUORVEL_MAX_PLUGINS=args.plugins)
    status, export_text = run([args.maxhost, "export", source, exported, "--uvs", "--normals", "--tangents",
                               "--colors"], environment)
    if status != 0:
        failures.append("maxhost export failed (%d): %s" % (status, export_text))

    for kind, path in (("convert", converted), ("export", exported)):
        if not os.path.exists(path):
            continue
        meshes = {m["name"]: m for m in sbm_file.read(path)}
        for name, (triangles, mirrored) in reference[kind].items():
            if name not in meshes:
                failures.append("%s %s: no mesh %s" % (args.format, kind, name))
                continue
            figures, problems = compare(triangles, mirrored, sbm_triangles(meshes[name]), LIMITS[kind],
                                        UNIT_LENGTH[args.format] if kind == "convert" else 1e-5)
            print("%s %-7s %-18s tris %4d  pos %.2g  normal %.2g deg  unit %.1g  against %d  tangent %.2g deg  "
                  "handedness %d  scale %g" % (args.format, kind, name, figures["triangles"], figures["position"],
                                               figures["normal_deg"], figures["unit"], figures["against"],
                                               figures["tangent_deg"], figures["handedness"], figures["scale"]))
            failures += ["%s %s %s: %s" % (args.format, kind, name, p) for p in problems]

    # The averaging of corner colours is announced. Of the three files only
    # FBX has the painted cube's corner colours: Blender 3.4's glTF exporter
    # gives each of its vertices one colour per position, and OBJ holds one.
    if args.format == "fbx":
        if 'mesh "PaintedColours": 8 positions have corners of different vertex colours' not in convert_text:
            failures.append("sbm convert did not warn of the averaged colours:\n" + convert_text)
        if "The mesh PaintedColours has 8 vertices whose faces give them different vertex colors" not in export_text:
            failures.append("maxhost export did not warn of the averaged colours:\n" + export_text)

    if failures:
        print("FAILED:\n  " + "\n  ".join(failures))
        sys.exit(1)
    print("%s: every corner of both results matches Blender" % args.format)


main()
