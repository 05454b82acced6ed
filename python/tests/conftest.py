"""Shared helpers: this build's command-line tool as the oracle, subprocesses
that start with a fresh module."""
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

CLI = os.environ.get("RUX_CLI")
GOLDEN = pathlib.Path(os.environ.get("RUX_GOLDEN_DIR", pathlib.Path(__file__).parents[2] / "tests" / "golden"))


def parse_edges(text):
    """The networks of the tool's edges output, as (L, 2) int32 arrays."""
    networks = []
    for line in text.splitlines():
        if line.startswith("#"):
            networks.append([])
        elif line.strip():
            networks[-1].append([int(v) for v in line.split()])
    return [np.array(links, dtype=np.int32).reshape(-1, 2) for links in networks]


def cli_networks(netsize, nlws, nplw, count=1, state=None):
    """The tool's networks and its final stream state for one run."""
    if CLI is None:
        pytest.skip("RUX_CLI (the command-line tool of this build) is not set")
    args = [CLI, str(netsize), str(nlws), str(nplw), "--count", str(count)]
    if state is not None:
        args += ["--seed", str(state[0]), "--rand-state", str(state[1])]
    run = subprocess.run(args, capture_output=True, text=True, check=True)
    _, seed, rand_state = run.stderr.split()
    return parse_edges(run.stdout), (int(seed), int(rand_state))


def run_python(code, timeout=120):
    """Runs code in a fresh interpreter with this test's module path."""
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=timeout)
