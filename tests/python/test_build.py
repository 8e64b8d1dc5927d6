"""The module is built for Debian's own Python, whatever `python3` comes first
on PATH."""

import os
import pathlib
import re
import subprocess

import pytest


def test_another_python3_first_on_path_changes_nothing(tmp_path, source_dir):
    impostors = tmp_path / "bin"
    impostors.mkdir()
    # Working interpreters, found first by anything that searches PATH.
    for name in ["python3", "python"]:
        fake = impostors / name
        fake.write_text('#!/bin/sh\nexec /usr/bin/python3 "$@"\n')
        fake.chmod(0o755)
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    env["PATH"] = f"{impostors}:{env.get('PATH', '/usr/bin:/bin')}"
    build = tmp_path / "build"
    result = subprocess.run(["cmake", "-S", source_dir, "-B", build, "-G", "Ninja", "-DQUORVEL_BUILD_TESTS=OFF",
                             "-DQUORVEL_BUILD_PYTHON=ON"], capture_output=True, text=True, env=env)
    assert result.returncode == 0, result.stdout + result.stderr
    cache = (build / "CMakeCache.txt").read_text()
    found = dict(re.findall(r"^(_Python_EXECUTABLE|PYBIND11_PYTHON_EXECUTABLE_LAST):\w+=(.*)$", cache, re.M))
    assert found == {"_Python_EXECUTABLE": "/usr/bin/python3", "PYBIND11_PYTHON_EXECUTABLE_LAST": "/usr/bin/python3"}
