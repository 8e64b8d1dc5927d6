"""The stubs beside the module describe every public name it has, no more,
and every name has a docstring, so that an editor completes and documents
each one."""

import ast
import inspect
import pathlib

import quorvel

STUBS = pathlib.Path(quorvel.__file__).with_name("quorvel.pyi")
# Names of the stubs alone: type aliases of signatures.
STUB_ONLY = {"PathLike", "Progress", "annotations", "os", "np", "npt", "Any", "Callable", "Iterable", "Union"}


def public(names):
    return {n for n in names if not n.startswith("_")}


def stub_tree():
    return ast.parse(STUBS.read_text())


def stub_names(body):
    names = set()
    for node in body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(t.id for t in node.targets)
        elif isinstance(node, (ast.Import, ast.ImportFrom)):
            names.update((a.asname or a.name).split(".")[0] for a in node.names)
    return names


def test_stubs_name_what_the_module_has():
    tree = stub_tree()
    assert public(stub_names(tree.body)) - STUB_ONLY == public(dir(quorvel)) - {"annotations"}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            cls = getattr(quorvel, node.name)
            own = {n for n in vars(cls) if not n.startswith("_")}
            if node.name == "Error":
                own -= {"args", "with_traceback", "add_note"}
            assert public(stub_names(node.body)) == own, node.name


def test_every_name_has_a_docstring():
    tree = stub_tree()
    assert ast.get_docstring(tree)
    for node in ast.walk(tree):
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)) and not node.name.startswith("_"):
            setter = any(isinstance(d, ast.Attribute) and d.attr == "setter" for d in node.decorator_list)
            if not setter:
                assert ast.get_docstring(node), node.name
    for name in public(dir(quorvel)) - {"CAGE_FACE_DTYPE", "CHANNELS"}:
        value = getattr(quorvel, name)
        if inspect.isclass(value) or callable(value):
            assert inspect.getdoc(value), name
            for member, attribute in vars(value).items() if inspect.isclass(value) else []:
                if not member.startswith("_"):
                    assert inspect.getdoc(attribute), f"{name}.{member}"


def test_convert_keywords_are_the_tools_options():
    (convert,) = [n for n in stub_tree().body if isinstance(n, ast.FunctionDef) and n.name == "convert"]
    keywords = [a.arg for a in convert.args.kwonlyargs]
    assert keywords == ["format", "cage", "merge", "cage_out", "scale", "smooth_normals", "hard_normals",
                        "tangents", "store_magnitudes", "progress"]
    for keyword in keywords:
        assert keyword in quorvel.convert.__doc__
