"""Reads an SBM file (version 4, as the tools write it) into plain Python
lists, for the Blender tests. Not hardened: the files are the tools' own."""

import struct

# The sections of a mesh record, in file order: name, element format.
SECTIONS = [
    ("positions", "3f"),
    ("normals", "3f"),
    ("tangents", "3f"),
    ("binormals", "3f"),
    ("uvs", "2f"),
    ("vertexColors", "I"),
    ("positionFaces", "3I"),
    ("normalFaces", "3I"),
    ("tangentFaces", "3I"),
    ("binormalFaces", "3I"),
    ("uvFaces", "3I"),
    ("cageFaces", "21f"),
]


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        size = struct.calcsize("<" + fmt)
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += size
        return values

    def section(self, fmt):
        (count,) = self.take("I")
        width = struct.calcsize("<" + fmt)
        flat = struct.unpack_from("<%d%s" % (count, fmt), self.data, self.at) if len(fmt) == 1 else None
        if flat is not None:
            self.at += count * width
            return list(flat)
        out = [struct.unpack_from("<" + fmt, self.data, self.at + i * width) for i in range(count)]
        self.at += count * width
        return out


def read(path):
    """Answers the meshes: one dict each, "name" and every section by name."""
    with open(path, "rb") as f:
        reader = Reader(f.read())
    magic = reader.take("6B")
    if magic[:5] != (0x53, 0x42, 0x4D, 0x1A, 4):
        raise ValueError(path + ": not an SBM file of version 4")
    (count,) = reader.take("I")
    meshes = []
    for _ in range(count):
        (length,) = reader.take("I")
        name = reader.data[reader.at:reader.at + length].decode("utf-8")
        reader.at += length
        mesh = {"name": name}
        for section, fmt in SECTIONS:
            mesh[section] = reader.section(fmt)
        meshes.append(mesh)
    return meshes
