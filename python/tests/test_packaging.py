"""The module installed by cmake --install and by pip makes the same
networks as the build's own module."""
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(os.environ.get("RUX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
BUILD = os.environ.get("RUX_BUILD_DIR")
PYTHONDIR = os.environ.get("RUX_INSTALL_PYTHONDIR")

# One network and the state after it, printed by whichever module is imported.
PROBE = """
import rux
net = rux.Stream(694807306, 3293625755).generate(11, 1, 4)
print(rux.__file__)
print(rux.__version__, net.edges.tolist(), rux.generate(2000, 20, 4).number_of_edges())
"""


def probe(python, env_extra=None, cwd=None):
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env.update(env_extra or {})
    run = subprocess.run([python, "-c", PROBE], capture_output=True, text=True, env=env, cwd=cwd, timeout=120)
    assert run.returncode == 0, run.stderr
    module, result = run.stdout.splitlines()
    return pathlib.Path(module), result


@pytest.fixture(scope="module")
def expected():
    return probe(sys.executable, {"PYTHONPATH": os.environ["PYTHONPATH"]})[1]


def test_default_install_folders_are_on_pythons_path():
    if PYTHONDIR is None:
        pytest.skip("RUX_INSTALL_PYTHONDIR is not set")
    run = subprocess.run([sys.executable, "-c", "import sys; print('\\n'.join(sys.path))"],
                         capture_output=True, text=True, check=True, env={"PATH": os.environ.get("PATH", "")})
    path = run.stdout.splitlines()
    assert "/usr/local/" + PYTHONDIR in path and "/usr/" + PYTHONDIR in path


def test_cmake_install(tmp_path, expected):
    if BUILD is None or PYTHONDIR is None:
        pytest.skip("RUX_BUILD_DIR and RUX_INSTALL_PYTHONDIR are not set")
    prefix = tmp_path / "prefix"
    subprocess.run(["cmake", "--install", BUILD, "--prefix", str(prefix)], check=True, capture_output=True)
    module, result = probe(sys.executable, {"PYTHONPATH": str(prefix / PYTHONDIR)}, cwd=tmp_path)
    assert module.parent == prefix / PYTHONDIR
    assert result == expected


def test_pip_build_compiles_the_cmake_librarys_sources():
    import re
    cmake = (SOURCE / "CMakeLists.txt").read_text()
    listed = re.search(r"set\(RUX_GENERATOR_SOURCES(.*?)\)", cmake, re.S).group(1).split()
    globbed = [p.relative_to(SOURCE).as_posix() for p in (SOURCE / "generator").rglob("*.cpp")
               if p.name != "invariants.cpp"]
    assert sorted(listed) == sorted(globbed)


def copy_checkout(destination):
    for name in ("setup.py", "pyproject.toml", "VERSION", "README.md"):
        shutil.copy(SOURCE / name, destination / name)
    for folder in ("generator", "output", "statistics", "python"):
        shutil.copytree(SOURCE / folder, destination / folder, ignore=shutil.ignore_patterns("tests", "__pycache__"))


def test_pip_install_offline(tmp_path, expected):
    checkout = tmp_path / "checkout"
    checkout.mkdir()
    copy_checkout(checkout)
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages", str(venv)], check=True)
    python = str(venv / "bin" / "python")
    env = dict(os.environ, PIP_NO_INDEX="1", PIP_CONFIG_FILE=os.devnull, PIP_DISABLE_PIP_VERSION_CHECK="1",
               PIP_NO_CACHE_DIR="1", HOME=str(tmp_path))
    env.pop("PYTHONPATH", None)
    run = subprocess.run([python, "-m", "pip", "install", "-v", "--no-build-isolation", "."], cwd=checkout,
                         env=env, capture_output=True, text=True, timeout=800)
    assert run.returncode == 0, run.stdout[-3000:] + run.stderr[-3000:]

    # Every generator source was compiled with the flags that exactness needs.
    compiles = [line for line in (run.stdout + run.stderr).splitlines() if " -c generator/" in line]
    assert len(compiles) == len(list((checkout / "generator").rglob("*.cpp"))) - 1  # all but invariants.cpp
    for line in compiles:
        assert "-ffp-contract=off" in line and "-ffast-math" not in line and "-march=native" not in line, line

    module, result = probe(python, cwd=tmp_path)
    assert venv in module.parents
    assert result == expected
