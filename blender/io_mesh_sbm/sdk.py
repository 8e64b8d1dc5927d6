"""The quorvel module: the copy inside the add-on's folder (as the add-on
zip carries it), else one on Python's path."""

try:
    from . import quorvel  # noqa: F401
except ImportError:
    import quorvel  # noqa: F401
