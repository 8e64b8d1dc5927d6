# Scenes made in Blender, exported as GLB and FBX, converted to SBM and back to
# glTF, and imported into Blender again: every corner's position, normal and
# painted colour as Blender had them, with the tangent basis computed on the
# way carried in the file.
import os
import re
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import formats_common as common  # noqa: E402

checks = common.Checks()
sbm = common.Sbm(common.arguments())

# The scene: a flat cube painted mid grey (128 in sRGB); a smooth sphere with
# a colour per vertex over the whole byte range and a mirrored UV island; a
# cylinder with auto smooth, rotated and scaled unevenly.
common.empty_scene()
cube = common.flat_cube(location=(-3, 0, 0))
common.paint_points(cube, lambda i: (128, 128, 128, 255))
sphere = common.smooth_sphere(location=(0, 0, 0))
common.mirror_lower_uvs(sphere)
common.paint_points(sphere, lambda i: (i % 256, (7 * i + 3) % 256, 255 - i % 256, 255))
cylinder = common.place(common.auto_smooth_cylinder(location=(3, 0, 0)), (30, 10, 45), (1.0, 2.0, 0.5))
common.paint_points(cylinder, lambda i: (200, 16, 64, 255))
reference = {ob.name: common.corners(ob) for ob in (cube, sphere, cylinder)}
painted = {ob.name: {c["colour"] for c in reference[ob.name]} for ob in (cube, sphere, cylinder)}
bpy.ops.object.select_all(action="SELECT")
bpy.ops.export_scene.gltf(filepath=sbm.at("scene.glb"), export_format="GLB", export_colors=True,
                          export_tangents=True)
bpy.ops.export_scene.fbx(filepath=sbm.at("scene.fbx"))

# Every source format gives the painted bytes (our OBJ text writes them as
# fractions of 255).
for source in ("scene.glb", "scene.fbx"):
    sbm.must("convert", source, source + ".sbm")
    sbm.must("convert", source + ".sbm", source + ".obj")
    written = set()
    with open(sbm.at(source + ".obj")) as f:
        for line in f:
            parts = line.split()
            if parts[:1] == ["v"] and len(parts) == 7:
                written.add(tuple(int(round(float(c) * 255.0)) for c in parts[4:7]))
    expected = {c[:3] for colours in painted.values() for c in colours}
    checks.expect(written == expected, "%s: colours %s, painted %s" % (
        source, sorted(written - expected)[:5], sorted(expected - written)[:5]))

# The glTF's own tangents are not used without --tangents, and that is said.
status, out, err = sbm.run("convert", "scene.glb", "plain.sbm")
checks.expect(status == 0 and "are not used; add --tangents" in err, "no word of the file's tangents: " + err)

# FBX from Blender is in centimetres: said, and --scale works on top of it.
status, out, err = sbm.run("convert", "scene.fbx", "metres.sbm", "--scale", "0.01")
checks.expect("1 unit = 1 cm" in out, "the FBX file's unit is not said: " + out)


def file_bounds(name):
    """The six numbers of the whole file's bounds in sbm info's text."""
    line = re.search(r"^  bounds (.*), memory", sbm.must("info", name)[0], re.M)
    return [float(x) for x in re.findall(r"-?[0-9]+(?:\.[0-9]+)?(?:e-?[0-9]+)?", line.group(1))] if line else []


bounds = [file_bounds("scene.glb.sbm"), file_bounds("metres.sbm")]
checks.expect(len(bounds[0]) == 6 and len(bounds[1]) == 6 and all(abs(a - b) <= 1e-5 for a, b in zip(*bounds)),
              "bounds from GLB %s, from FBX at 0.01 %s" % tuple(bounds))

# Back to glTF, both forms, with our tangent basis; Blender reads them.
for output in ("back.glb", "back.gltf"):
    sbm.must("convert", "scene.glb.sbm", output, "--tangents")
    tangents = common.glb_attribute(sbm.at(output), "TANGENT") if output.endswith(".glb") else None
    meshes = common.import_file(sbm.at(output))
    checks.expect(sorted(ob.name for ob in meshes) == sorted(reference), "%s: objects %s" % (output, meshes))
    for ob in meshes:
        if ob.name not in reference:
            continue
        found = common.corners(ob)
        pairs = common.match(reference[ob.name], found)
        unmatched = sum(1 for ref, _ in pairs if ref is None)
        checks.expect(unmatched == 0 and len(found) == len(reference[ob.name]),
                      "%s %s: %d corners, %d unmatched of %d" % (output, ob.name, len(found), unmatched,
                                                                 len(reference[ob.name])))
        pairs = [(r, c) for r, c in pairs if r is not None]
        worst_position = max((r["position"] - c["position"]).length for r, c in pairs)
        worst_normal = max(common.degrees(r["normal"], c["normal"]) for r, c in pairs)
        wrong_colours = sum(1 for r, c in pairs if r["colour"] != c["colour"])
        checks.expect(worst_position <= 1e-5, "%s %s: positions off by %g" % (output, ob.name, worst_position))
        checks.expect(worst_normal <= 0.01, "%s %s: normals off by %g degrees" % (output, ob.name, worst_normal))
        checks.expect(wrong_colours == 0, "%s %s: %d corners with other colours" % (output, ob.name, wrong_colours))
    if tangents is not None:
        # The file's vertices against Blender's own tangents, in glTF's axes
        # (Blender's (x, y, z) is glTF's (x, z, -y), its v runs the other way).
        positions = common.glb_attribute(sbm.at(output), "POSITION")
        uvs = common.glb_attribute(sbm.at(output), "TEXCOORD_0")
        names = common.glb_names(sbm.at(output))
        for name, where, uv, tangent in zip(names, positions, uvs, tangents):
            checks.expect(tangent is not None, "%s %s: no TANGENT" % (output, name))
            if tangent is None or name not in reference:
                continue
            table = {}
            for r in reference[name]:
                p = r["position"]
                table.setdefault((round(p.x, 4), round(p.z, 4), round(-p.y, 4), round(r["uv"][0], 4),
                                  round(1.0 - r["uv"][1], 4)), []).append(r)
            worst, signs = 0.0, set()
            for p, t, w in zip(where, uv, tangent):
                candidates = table.get(tuple(round(c, 4) for c in (*p, *t)), [])
                if not candidates:
                    worst = 180.0
                    continue
                ours = common.Vector((w[0], -w[2], w[1]))
                best = min(candidates, key=lambda r: common.degrees(r["tangent"][0], ours))
                worst = max(worst, common.degrees(best["tangent"][0], ours))
                signs.add(w[3] * best["tangent"][1])
            checks.expect(worst <= 0.01, "%s %s: tangents off by %g degrees" % (output, name, worst))
            checks.expect(len(signs) == 1, "%s %s: handedness against Blender's %s" % (output, name, signs))
            if name == "SmoothSphere":
                both = {w[3] for w in tangent}
                checks.expect(both == {1.0, -1.0}, "%s %s: handednesses %s" % (output, name, both))

checks.finish()
