"""The export options: the six switches of the export dialog, its presets and
the rules by which some options depend on others. Every other part of the
add-on (operator properties, preset files, the drawn panel, the export run)
walks these tables."""

from typing import NamedTuple


class Option(NamedTuple):
    key: str
    label: str
    description: str
    # Options that must be on for this one to take effect.
    needs: tuple


OPTIONS = (
    Option("export_uvs", "Export UVs", "Write the UVs of the active UV map with their own faces", ()),
    Option("export_normals", "Export normals", "Write the corner normals (split normals, custom normals included)", ()),
    Option("smooth_normals", "Smooth normals",
           "Write one averaged normal per vertex in place of the corner normals", ("export_normals",)),
    Option("export_tangents", "Export tangent basis",
           "Compute and write the MikkTSpace tangent basis", ("export_uvs", "export_normals")),
    Option("export_cage", "Export cage", "Write the cage of objects that have a fitting cage object", ()),
    Option("export_colors", "Export vertex colors",
           "Write the active color attribute, one color per vertex", ()),
)

# The presets: key -> (label, values of every option), the export dialog's
# own, in the module the build writes beside this one.
from .presets import PRESETS  # noqa: E402,F401


def enabled(values, key):
    """Whether option `key` can be switched, given the other options' values
    (a mapping of key to bool)."""
    option = next(o for o in OPTIONS if o.key == key)
    return all(values[need] for need in option.needs)


def effective(values):
    """The options an export run applies: an option whose prerequisites are
    off is off."""
    result = {o.key: bool(values[o.key]) for o in OPTIONS}
    for o in OPTIONS:
        result[o.key] = result[o.key] and all(result[need] for need in o.needs)
    return result
