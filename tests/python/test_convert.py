"""quorvel.convert is `sbm convert`: the same files for the same options, the
tool's checks on the keywords, and nothing written when it fails."""

import os

import numpy as np
import pytest

import quorvel

# (source shape or file kind, target name, keywords, the same as tool options)
CONVERSIONS = [
    ("torus", "out.glb", {}, []),
    ("torus", "out.glb", {"tangents": True, "scale": 2.5}, ["--tangents", "--scale", "2.5"]),
    ("torus", "out.glb", {"scale": np.float32(0.3)}, ["--scale", "0.3"]),
    ("torus", "out.glb", {"scale": 3}, ["--scale", "3"]),
    ("cube", "out.obj", {"smooth_normals": True}, ["--smooth-normals"]),
    ("sphere", "out.ply", {"hard_normals": True, "tangents": True, "store_magnitudes": True},
     ["--hard-normals", "--tangents", "--store-magnitudes"]),
    ("cube", "out.model", {"format": "glb"}, ["--format", "glb"]),
    ("cube", "out.glb", {"cage_out": "cage.obj"}, ["--cage-out", "cage.obj"]),
    ("obj", "out.sbm", {"merge": True, "scale": 0.1}, ["--merge", "--scale", "0.1"]),
    ("obj", "out.sbm", {"cage": "cage.obj", "tangents": True, "smooth_normals": False}, ["--cage", "cage.obj", "--tangents"]),
]


@pytest.fixture(scope="session")
def scene_file(samples, run_sbm, tmp_path_factory):
    """A scene file (OBJ) made by the tool from a sample, and its cage."""
    folder = tmp_path_factory.mktemp("scene")
    run_sbm("convert", samples["cube"], folder / "model.obj", "--cage-out", folder / "cage.obj")
    return folder / "model.obj"


def folder_files(folder):
    return {name: (folder / name).read_bytes() for name in sorted(os.listdir(folder))}


@pytest.mark.parametrize("source, target, keywords, options", CONVERSIONS,
                         ids=[f"{s}-{t}-{'-'.join(k) or 'plain'}" for s, t, k, _ in CONVERSIONS])
def test_convert_writes_what_the_tool_writes(samples, scene_file, run_sbm, tmp_path, source, target, keywords, options):
    path = scene_file if source == "obj" else samples[source]
    ours, tools = tmp_path / "python", tmp_path / "tool"
    for folder in (ours, tools):
        folder.mkdir()
        (folder / "cage.obj").write_bytes((scene_file.parent / "cage.obj").read_bytes())
    cwd = os.getcwd()
    try:
        os.chdir(tools)
        run_sbm("convert", path, target, *options)
        os.chdir(ours)
        quorvel.convert(path, target, **keywords)
    finally:
        os.chdir(cwd)
    made = folder_files(ours)
    assert len(made) > 1  # the cage and the output (and its companions)
    assert made == folder_files(tools)


# (keywords, exception, words of its message)
REFUSED = [
    ({"scale": 0.0}, ValueError, "scale: F must not be zero"),
    ({"scale": "big"}, ValueError, "scale: F must be a finite number"),
    ({"smooth_normals": True, "hard_normals": True}, ValueError, "smooth_normals excludes hard_normals"),
    ({"store_magnitudes": True}, ValueError, "store_magnitudes requires tangents"),
    ({"format": "zzz"}, ValueError, "unknown format zzz"),
    ({"merge": True}, ValueError, "merge and cage belong to conversions to SBM"),
    ({"cage_out": "c.sbm"}, ValueError, "the cage is written as a scene file"),
    ({"bogus": 1}, TypeError, "unexpected keyword argument 'bogus'"),
    ({"tangents": 1}, TypeError, "tangents is True or False"),
    ({"scale": True}, TypeError, "scale takes a value"),
    ({"scale": [1.0]}, TypeError, "float"),
]


@pytest.mark.parametrize("keywords, exception, words", REFUSED, ids=[w for _, _, w in REFUSED])
def test_refused_keywords_write_nothing(samples, tmp_path, keywords, exception, words):
    with pytest.raises(exception, match=words):
        quorvel.convert(samples["cube"], tmp_path / "out.glb", **keywords)
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("source, target, words", [
    ("missing.obj", "out.sbm", "cannot read missing.obj"),
    ("plane.sbm", "out.sbm", "both files are SBM files"),
    ("plane.sbm", "out.xyz", "cannot tell the format of"),
    ("junk.obj", "out.sbm", "junk.obj"),
])
def test_failed_conversions_raise_and_write_nothing(samples, tmp_path, source, target, words):
    (tmp_path / "plane.sbm").write_bytes(samples["plane"].read_bytes())
    (tmp_path / "junk.obj").write_bytes(b"f 1 2 3\n")
    before = folder_files(tmp_path)
    exception = ValueError if "SBM files" in words or "format" in words else quorvel.Error
    cwd = os.getcwd()
    try:
        os.chdir(tmp_path)
        with pytest.raises(exception, match=words):
            quorvel.convert(source, target)
    finally:
        os.chdir(cwd)
    assert folder_files(tmp_path) == before


def test_what_is_passed_over_is_a_warning(tmp_path):
    # A triangle without UVs gets no tangent basis, and is written all the same.
    (tmp_path / "bare.obj").write_text("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")
    with pytest.warns(UserWarning, match="has no UVs, so it gets no tangent basis"):
        quorvel.convert(tmp_path / "bare.obj", tmp_path / "bare.sbm", tangents=True)
    (mesh,) = quorvel.read(tmp_path / "bare.sbm").meshes
    assert len(mesh.positions) == 3 and len(mesh.tangents) == 0


def test_progress_hears_the_run_and_can_stop_it(samples, tmp_path):
    reports = []
    quorvel.convert(samples["sphere"], tmp_path / "heard.glb", progress=lambda text, percent: reports.append(text))
    assert reports and all(isinstance(text, str) for text in reports)

    class Stop(Exception):
        pass

    def stop(text, percent):
        raise Stop

    with pytest.raises(Stop):
        quorvel.convert(samples["sphere"], tmp_path / "stopped.glb", cage_out=tmp_path / "cage.glb", progress=stop)
    assert sorted(os.listdir(tmp_path)) == ["heard.glb"]
