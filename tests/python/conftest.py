"""Shared fixtures of the quorvel module's tests: the sbm tool (the C++ side
that results are compared with) and sample files it makes."""

import os
import pathlib
import subprocess

import pytest


def _require(what):
    """Skips without an oracle, but fails when CI is set."""
    if os.environ.get("CI"):
        pytest.fail(f"{what} is missing (CI is set, so this fails instead of skipping)")
    pytest.skip(f"{what} is missing")


@pytest.fixture(scope="session")
def sbm_tool():
    tool = os.environ.get("QUORVEL_SBM_TOOL")
    if not tool or not os.access(tool, os.X_OK):
        _require("the sbm tool (QUORVEL_SBM_TOOL)")
    return tool


@pytest.fixture(scope="session")
def run_sbm(sbm_tool):
    def run(*args):
        result = subprocess.run([sbm_tool, "-q", *map(str, args)], capture_output=True, text=True)
        assert result.returncode == 0, result.stderr
        return result

    return run


@pytest.fixture(scope="session")
def samples(run_sbm, tmp_path_factory):
    """Files the sbm tool writes: every shape, with and without the optional channels."""
    folder = tmp_path_factory.mktemp("samples")
    made = {}
    for name, args in {
        "plane": ["plane", "--size", "3"],
        "cube": ["cube", "--size", "2", "--tangents", "--colors"],
        "sphere": ["sphere", "--size", "12", "--colors"],
        "torus": ["torus", "--size", "10", "--tangents"],
        "bare": ["sphere", "--size", "4", "--no-normals"],
    }.items():
        path = folder / f"{name}.sbm"
        run_sbm("generate", args[0], path, *args[1:])
        made[name] = path
    return made


@pytest.fixture(scope="session")
def source_dir():
    return pathlib.Path(os.environ.get("QUORVEL_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
