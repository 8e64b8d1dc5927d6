# OBJ written by sbm convert, imported into Blender: every face shaded smooth
# and every corner with the normal written, so that Blender's tangents are
# those of the file's normals. The scenes: a flat cube, a smooth sphere, a
# cylinder with auto smooth at 30 degrees and a grid with custom normals.
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import formats_common as common  # noqa: E402

checks = common.Checks()
sbm = common.Sbm(common.arguments())

common.empty_scene()
made = [common.flat_cube(location=(-3, 0, 0)), common.smooth_sphere(location=(0, 0, 0)),
        common.auto_smooth_cylinder(location=(3, 0, 0)), common.custom_normals_mesh(location=(0, 3, 0))]
reference = {ob.name: common.corners(ob) for ob in made}
bpy.ops.object.select_all(action="SELECT")
bpy.ops.export_scene.gltf(filepath=sbm.at("scene.glb"), export_format="GLB")
sbm.must("convert", "scene.glb", "scene.sbm")
sbm.must("convert", "scene.sbm", "scene.obj")

meshes = common.import_file(sbm.at("scene.obj"))
checks.expect(sorted(ob.name for ob in meshes) == sorted(reference), "objects %s" % [ob.name for ob in meshes])
for ob in meshes:
    if ob.name not in reference:
        continue
    flat = sum(1 for polygon in ob.data.polygons if not polygon.use_smooth)
    checks.expect(flat == 0, "%s: %d of %d faces imported flat" % (ob.name, flat, len(ob.data.polygons)))
    pairs = common.match(reference[ob.name], common.corners(ob))
    unmatched = sum(1 for ref, _ in pairs if ref is None)
    checks.expect(unmatched == 0, "%s: %d corners unmatched" % (ob.name, unmatched))
    pairs = [(r, c) for r, c in pairs if r is not None]
    normal = max(common.degrees(r["normal"], c["normal"]) for r, c in pairs)
    tangent = max(common.degrees(r["tangent"][0], c["tangent"][0]) for r, c in pairs)
    checks.expect(normal <= 0.01, "%s: normals off by %g degrees" % (ob.name, normal))
    checks.expect(tangent <= 0.01, "%s: Blender's tangents off by %g degrees" % (ob.name, tangent))

checks.finish()
