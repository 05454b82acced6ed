"""Ensembles: job i's stream is the command-line recipe's, and the pool's
networks are those of the jobs."""
import os
import pathlib
import subprocess
import sys

import pytest
import rux

from conftest import cli_networks

SOURCE = pathlib.Path(os.environ.get("RUX_SOURCE_DIR", pathlib.Path(__file__).parents[2]))


@pytest.mark.parametrize("index", [0, 1, 2, 499, 2147483645])
def test_job_streams_follow_the_recipe(index):
    assert rux.Stream.job(index).state == ((index + 1) * 1327217885 % 2147483647, 1)


def test_job_networks_equal_the_tools():
    for index in (0, 5):
        expected, final = cli_networks(200, 2, 3, state=rux.Stream.job(index).state)
        stream = rux.Stream.job(index)
        assert stream.generate(200, 2, 3).edges.tolist() == expected[0].tolist() and stream.state == final


@pytest.mark.parametrize("processes", [1, 3, None])
def test_ensemble_gives_the_jobs_networks(processes):
    rux.set_state(rux.LOAD_STATE)
    nets = rux.ensemble(5, 300, 3, 4, first=2, processes=processes)
    assert nets == [rux.Stream.job(i).generate(300, 3, 4) for i in range(2, 7)]
    assert len(set(nets)) == 5 and rux.get_state() == rux.LOAD_STATE
    assert rux.ensemble(0, 300, 3, 4) == []


@pytest.mark.parametrize("args,kwargs,error", [
    ((-1, 30, 2, 3), {}, ValueError),
    ((2, 30, 0, 3), {}, ValueError),                 # the shape is checked before any work
    ((2, 30, 2, 3), dict(first=-1), ValueError),
    ((2, 30, 2, 3), dict(first=2147483645), ValueError),  # past the last job
    ((2, 30, 2, 3), dict(processes=0), ValueError),
    ((2.0, 30, 2, 3), {}, TypeError),
    ((2, 30, 2, 3), dict(first="0"), TypeError),
])
def test_ensemble_errors(args, kwargs, error):
    with pytest.raises(error):
        rux.ensemble(*args, **kwargs)
    with pytest.raises(ValueError):
        rux.Stream.job(2147483646)


def test_ensemble_example_gives_distinct_networks(tmp_path):
    example = SOURCE / "python" / "examples" / "ensemble.py"
    run = subprocess.run([sys.executable, str(example), "6"], capture_output=True, text=True, cwd=tmp_path,
                         timeout=300)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert lines[0] == "6 distinct networks of 6"
    assert lines[1] == "job 0 state (1327217885, 1) %s" % rux.Stream.job(0).generate(2000, 20, 4)
