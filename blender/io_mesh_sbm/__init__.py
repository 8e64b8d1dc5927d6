"""SBM import and export: meshes for the baker, with their normals, UVs,
tangent basis, vertex colours and cage."""

bl_info = {
    "name": "SBM format",
    "description": "Import and export SBM meshes for baking normal and ambient occlusion maps",
    "version": (1, 0, 0),
    "blender": (3, 4, 0),
    "location": "File > Import-Export",
    "category": "Import-Export",
}


def register():
    from . import operators
    operators.register()


def unregister():
    from . import operators
    operators.unregister()
