"""Help texts, and the README's example as the file the README quotes."""
import inspect
import os
import pathlib
import subprocess
import sys

import pytest
import rux

from conftest import CLI

SOURCE = pathlib.Path(os.environ.get("RUX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLE = SOURCE / "python" / "examples" / "quickstart.py"


def public_callables():
    for name, value in vars(rux).items():
        if name.startswith("_") or not callable(value):
            continue
        yield name, value
        if inspect.isclass(value):
            for member, attribute in vars(value).items():
                if not member.startswith("_") or member in ("__init__", "__len__"):
                    yield "%s.%s" % (name, member), attribute


@pytest.mark.parametrize("name,value", list(public_callables()), ids=lambda v: v if isinstance(v, str) else "")
def test_everything_has_a_docstring_and_a_signature(name, value):
    text = (getattr(value, "__doc__", None) or "").strip()
    assert text, name
    if not isinstance(value, property):
        inspect.signature(value)  # ValueError for a callable that shows none


def test_signatures():
    assert str(inspect.signature(rux.generate)) == \
        "(netsize, nlws, nplw, *, stream=None, seed=None, threads=0, progress=None)"
    assert str(inspect.signature(rux.Stream)) == "(seed=10000000, rand_state=1)"
    assert str(inspect.signature(rux.Stream(5).generate)) == "(netsize, nlws, nplw, *, threads=0, progress=None)"
    assert str(inspect.signature(rux.Network.to_dense)) == "(self, /, dtype='float64')"
    bound = inspect.signature(rux.generate).bind(10, 2, 3, seed=4)
    assert bound.arguments == {"netsize": 10, "nlws": 2, "nplw": 3, "seed": 4}


def test_help_explains_the_model_and_the_stream():
    text = rux.generate.__doc__
    for word in ("NetSize", "NLWs", "NpLW", "local worlds", "module-level stream", "LOAD_STATE",
                 "Stream", "seed", "threads", "ValueError", "MemoryError", "KeyboardInterrupt", "GIL"):
        assert word in text, word
    assert rux.__version__ == (SOURCE / "VERSION").read_text().split()[0]


@pytest.mark.parametrize("name", ["ensemble.py", "progress_bar.py"])
def test_python_docs_show_the_example_files(name):
    text = (SOURCE / "docs" / "python.md").read_text()
    lines = (SOURCE / "python" / "examples" / name).read_text().splitlines()
    if name == "progress_bar.py":
        lines, indent = lines[1:], "      "  # inside a list item, below its opening comment
    else:
        indent = "    "
    assert "\n".join(indent + line if line else "" for line in lines) in text


def test_readme_shows_the_example_file():
    readme = (SOURCE / "README.md").read_text()
    quoted = "\n".join("    " + line if line else "" for line in EXAMPLE.read_text().splitlines())
    assert quoted in readme


def test_example_prints_the_tools_statistics(tmp_path):
    pytest.importorskip("networkx")
    if CLI is None:
        pytest.skip("RUX_CLI is not set")
    stats = subprocess.run([CLI, "2000", "20", "4", "--stats"], capture_output=True, text=True, check=True).stdout
    fields = dict(line.split(":", 1) for line in stats.splitlines() if ":" in line and not line.startswith("#"))
    field = lambda name: fields[name].split()[0]
    run = subprocess.run([sys.executable, str(EXAMPLE)], capture_output=True, text=True, cwd=tmp_path, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "<rux.Network: 2000 nodes, %s links, %s worlds> - mean degree %s max degree %s"
        % (field("links"), field("worlds"), field("mean degree"), field("max degree")),
        "clustering %s - node 0 is in world 0" % field("clustering"),
    ]


def test_docstring_examples_run():
    # A fresh interpreter: the module's example is the first call of a session.
    code = ("import doctest, rux\n"
            "result = doctest.testmod(rux, extraglobs={'rux': rux}, optionflags=doctest.ELLIPSIS)\n"
            "print(result.failed, result.attempted)\n")
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    failed, attempted = map(int, run.stdout.split()[-2:])
    assert failed == 0 and attempted >= 8, run.stdout


def test_types_match_the_module(tmp_path):
    """The stub package's types name every function, method and argument of
    the module as they are (stubtest compares them with the live module)."""
    if subprocess.run([sys.executable, "-c", "import mypy.stubtest"], capture_output=True).returncode != 0:
        pytest.skip("mypy is not installed (apt-get install python3-mypy)")
    stubs = SOURCE / "python" / "stubs"
    env = dict(os.environ, MYPY_CACHE_DIR=str(tmp_path / "cache"),
               PYTHONPATH=os.pathsep.join([os.environ.get("PYTHONPATH", ""), str(stubs)]))
    run = subprocess.run([sys.executable, "-m", "mypy.stubtest", "rux", "--allowlist",
                          str(stubs / "stubtest-allowlist.txt")], capture_output=True, text=True, env=env,
                         cwd=tmp_path, timeout=300)
    assert run.returncode == 0, run.stdout + run.stderr
