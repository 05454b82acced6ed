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
    check_types(sys.executable, prefix / PYTHONDIR, tmp_path, {"PYTHONPATH": str(prefix / PYTHONDIR)})


# A use of the module with one mistake that only its types reveal.
TYPE_PROBE = """
import rux
net: rux.Network = rux.generate(10, 2, 3, seed=1)
states: list[tuple[int, int]] = [rux.Stream.job(i).state for i in range(3)]
wrong = rux.generate("10", 2, 3)
"""


def check_types(python, site, scratch, env_extra):
    """The install has the types, and mypy --strict finds them: the examples
    pass, and the probe's one mistake is found."""
    assert (site / "rux-stubs" / "__init__.pyi").is_file() and (site / "rux-stubs" / "py.typed").is_file()
    run = subprocess.run([sys.executable, "-c", "import mypy"], capture_output=True)
    if run.returncode != 0:
        pytest.skip("mypy is not installed (apt-get install python3-mypy)")
    (scratch / "probe.py").write_text(TYPE_PROBE)
    (scratch / "mypy.ini").write_text("[mypy]\n[mypy-networkx.*,tqdm.*]\nignore_missing_imports = True\n")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env.update(env_extra, MYPY_CACHE_DIR=str(scratch / "mypy-cache"))
    examples = sorted(str(p) for p in (SOURCE / "python" / "examples").glob("*.py"))
    run = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--python-executable", python, "--config-file",
                          str(scratch / "mypy.ini"), str(scratch / "probe.py")] + examples,
                         capture_output=True, text=True, env=env, cwd=scratch, timeout=300)
    errors = [line for line in run.stdout.splitlines() if ": error:" in line]
    assert len(errors) == 1 and 'Argument 1 to "generate" has incompatible type "str"; expected "int"' in errors[0], \
        run.stdout + run.stderr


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
    check_types(python, module.parent, tmp_path, {})

    # The extras name the conversions' packages.
    metadata = subprocess.run([python, "-c", "import importlib.metadata as m; print(m.metadata('rux').get_all("
                               "'Provides-Extra'))"], capture_output=True, text=True, env=env, check=True).stdout
    assert set(eval(metadata)) == {"scipy", "networkx", "igraph"}


def test_pip_build_reuses_nothing_stale(tmp_path):
    checkout = tmp_path / "checkout"
    checkout.mkdir()
    copy_checkout(checkout)

    def build(**flags):
        env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "CFLAGS")}
        env.update(flags)
        run = subprocess.run([sys.executable, "setup.py", "build_ext"], cwd=checkout, env=env, capture_output=True,
                             text=True, timeout=800)
        assert run.returncode == 0, run.stdout[-3000:] + run.stderr[-3000:]
        return [line for line in run.stdout.splitlines() + run.stderr.splitlines() if " -c " in line]

    sources = len(build())
    assert sources > 30 and build() == []  # nothing changed: nothing compiled
    again = build(CFLAGS="-DRUX_SETTINGS_PROBE=1")
    assert len(again) == sources and all("-DRUX_SETTINGS_PROBE=1" in line for line in again)


def test_building_without_pybind11_says_what_to_install(tmp_path):
    checkout = tmp_path / "checkout"
    checkout.mkdir()
    copy_checkout(checkout)
    (tmp_path / "pybind11").mkdir()
    (tmp_path / "pybind11" / "__init__.py").write_text("raise ImportError('No module named pybind11')\n")
    env = dict(os.environ, PYTHONPATH=str(tmp_path))
    run = subprocess.run([sys.executable, "setup.py", "build_ext"], cwd=checkout, env=env, capture_output=True,
                         text=True, timeout=120)
    assert run.returncode != 0
    assert "python3-pybind11" in run.stderr and "--no-build-isolation" in run.stderr, run.stderr
