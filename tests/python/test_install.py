"""`cmake --install` puts the module and its stubs where Debian's Python finds
them for the prefix, and says where."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

import quorvel

VERSION = f"python{sys.version_info.major}.{sys.version_info.minor}"


def install(prefix, destdir):
    build = os.environ.get("QUORVEL_BUILD_DIR")
    if not build:
        pytest.fail("QUORVEL_BUILD_DIR is not set")
    env = dict(os.environ, DESTDIR=str(destdir)) if destdir else os.environ
    result = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True, env=env)
    assert result.returncode == 0, result.stderr
    (said,) = re.findall(r"Python module quorvel installed in (\S+)", result.stdout)
    return said, result.stdout


@pytest.mark.parametrize("prefix, folder, on_sys_path", [
    ("/usr", "lib/python3/dist-packages", True),
    ("/usr/local", f"lib/{VERSION}/dist-packages", True),
    ("/opt/quorvel", f"lib/{VERSION}/dist-packages", False),
])
def test_installed_where_debians_python_looks(tmp_path, prefix, folder, on_sys_path):
    said, output = install(prefix, tmp_path)
    assert said == f"{prefix}/{folder}"
    staged = pathlib.Path(f"{tmp_path}{said}")
    assert sorted(p.name for p in staged.iterdir()) == sorted(
        [pathlib.Path(quorvel.__file__).name, "quorvel.pyi"])
    # The folder is on the interpreter's own path, or the message says how to
    # reach it.
    assert (said in sys.path) == on_sys_path
    assert ("PYTHONPATH=" + said in output) != on_sys_path


def test_installed_module_imports_in_a_clean_interpreter(tmp_path):
    said, _ = install(str(tmp_path / "prefix"), None)
    env = {"PATH": "/usr/bin:/bin", "PYTHONPATH": said}
    # Under the sanitizer build the interpreter needs the runtimes preloaded.
    env.update({k: v for k, v in os.environ.items() if k in ("LD_PRELOAD", "ASAN_OPTIONS")})
    result = subprocess.run([sys.executable, "-c",
                             "import quorvel; print(quorvel.__file__)"],
                            capture_output=True, text=True, env=env, cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip().startswith(said)
