# COLLADA written by sbm convert, imported into Blender: colours keep their
# alpha, and there is no empty material for Blender to complain about.
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import formats_common as common  # noqa: E402

checks = common.Checks()
sbm = common.Sbm(common.arguments())

common.empty_scene()
sphere = common.smooth_sphere()
common.paint_points(sphere, lambda i: ((3 * i) % 256, 128, 40, (53 * i + 17) % 256))
reference = common.corners(sphere)
bpy.ops.export_scene.gltf(filepath=sbm.at("scene.glb"), export_format="GLB", export_colors=True)
sbm.must("convert", "scene.glb", "scene.sbm")
sbm.must("convert", "scene.sbm", "scene.dae")

said = []
meshes = common.import_file(sbm.at("scene.dae"), said)
checks.expect([ob.name for ob in meshes] == ["SmoothSphere"], "objects %s" % [ob.name for ob in meshes])
complaints = [line for line in said[0].splitlines() if "not allowed" in line or "rror" in line or "arning" in line]
checks.expect(not complaints, "Blender complained: %s" % complaints)
for ob in meshes:
    checks.expect(len(ob.data.materials) == 0, "materials %s" % [m.name for m in ob.data.materials])
    pairs = common.match(reference, common.corners(ob))
    checks.expect(all(r is not None for r, _ in pairs), "corners unmatched")
    wrong = [(r["colour"], c["colour"]) for r, c in pairs if r is not None and r["colour"] != c["colour"]]
    checks.expect(not wrong, "%d corners with other colours, e.g. %s" % (len(wrong), wrong[:3]))
    normal = max(common.degrees(r["normal"], c["normal"]) for r, c in pairs if r is not None)
    checks.expect(normal <= 0.01, "normals off by %g degrees" % normal)

checks.finish()
