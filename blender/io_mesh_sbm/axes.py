"""Blender is Z-up, SBM files Y-up: Blender (x, y, z) is file (x, z, -y)."""

import numpy as np


def to_file(v):
    """(N, 3) Blender axes to a new (N, 3) array in file axes."""
    return np.stack((v[:, 0], v[:, 2], -v[:, 1]), axis=1)


def to_blender(v):
    """(N, 3) file axes to a new (N, 3) array in Blender axes: (x, -z, y)."""
    return np.stack((v[:, 0], -v[:, 2], v[:, 1]), axis=1)
