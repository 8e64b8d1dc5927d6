"""Welding corner values into shared values with faces of their own, on
numpy arrays: values with equal keys become one, stored as the value of the
first corner that has the key, numbered in the order their first corners
come (the export run's order)."""

import numpy as np


def weld_rows(keys):
    """keys: (N, K) unsigned integers, one row per corner. Returns (first,
    index): `first` the corner of each new value in order, `index` (N,) the
    new value of each corner."""
    n = keys.shape[0]
    if n == 0:
        return np.empty(0, np.int64), np.empty(0, np.int64)
    order = np.lexsort(keys.T[::-1])
    ordered = keys[order]
    starts = np.empty(n, bool)
    starts[0] = True
    np.any(ordered[1:] != ordered[:-1], axis=1, out=starts[1:])
    group = np.cumsum(starts) - 1
    # lexsort is stable: the first corner of each run is its first in corner order.
    first_of_group = order[starts]
    rank = np.empty(first_of_group.size, np.int64)
    by_first = np.argsort(first_of_group, kind="stable")
    rank[by_first] = np.arange(first_of_group.size)
    index = np.empty(n, np.int64)
    index[order] = rank[group]
    return first_of_group[by_first], index


def normal_keys(normals):
    """The export run's weld key of each normal (N, 3) float32: every component
    times 10^4, rounded to the nearest whole number (halves to even) in double
    precision, compared bit for bit (so +0 and -0 differ)."""
    scaled = np.rint(normals.astype(np.float64) * 10000.0)
    return np.ascontiguousarray(scaled).view(np.uint64)


def weld_normals(normals):
    """(values, faces_index) of corner normals (N, 3) float32 welded by their key."""
    first, index = weld_rows(normal_keys(normals))
    return normals[first], index


def weld_exact(values):
    """(values, index) of corner values (N, C) float32 welded where bit-for-bit equal."""
    bits = np.ascontiguousarray(values).view(np.uint32)
    first, index = weld_rows(bits)
    return values[first], index


def fix_floats(values):
    """The SDK's Vector::Fix on float32 values, in place: zeros, subnormals and
    NaN become +0, infinities the largest finite value the SDK keeps."""
    tiny = np.abs(values) < np.finfo(np.float32).tiny
    values[tiny | np.isnan(values)] = 0.0
    big = np.float32(1.7014117331926443e38)
    values[np.isposinf(values)] = big
    values[np.isneginf(values)] = -big
    return values
