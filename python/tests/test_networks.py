"""The module gives the networks of the command-line tool and of the
independent golden networks, and its streams continue as the tool's do."""
import copy
import pickle

import numpy as np
import pytest
import rux

from conftest import GOLDEN, cli_networks, parse_edges, run_python

SHAPES = [
    # (netsize, nlws, nplw, count, state)
    (6, 2, 3, 1, None),               # NetSize == NLWs*NpLW: no growth, no draw
    (5, 5, 1, 1, None),               # worlds of one node: isolated nodes, no links
    (10, 2, 3, 2, None),
    (300, 1, 3, 1, None),             # one world
    (20, 2, 2, 3, None),
    (12, 2, 3, 1, (0, 20057)),        # Seed 0 and a new world during growth
    (11, 1, 4, 1, (694807306, 3293625755)),
    (2000, 20, 4, 2, (2147483646, 4294967295)),
]


@pytest.mark.parametrize("netsize,nlws,nplw,count,state", SHAPES)
def test_stream_networks_equal_the_tool(netsize, nlws, nplw, count, state):
    expected, final = cli_networks(netsize, nlws, nplw, count, state)
    stream = rux.Stream(*state) if state else rux.Stream()
    for links in expected:
        net = stream.generate(netsize, nlws, nplw)
        np.testing.assert_array_equal(net.edges, links)
        assert net.edges.dtype == np.int32 and net.worlds.dtype == np.int32
        assert net.number_of_nodes() == netsize == len(net) == net.worlds.shape[0]
    assert stream.state == final


@pytest.mark.parametrize("name", sorted(p.stem for p in GOLDEN.glob("*.cmd")))
def test_golden_networks(name):
    args = (GOLDEN / f"{name}.cmd").read_text().split()[1:]
    netsize, nlws, nplw = map(int, args[:3])
    options = dict(zip(args[3::2], map(int, args[4::2])))
    stream = rux.Stream(options.get("--seed", 10000000), options.get("--rand-state", 1))
    expected = parse_edges((GOLDEN / f"{name}.edges").read_text())
    assert len(expected) == options.get("--count", 1)
    for links in expected:
        np.testing.assert_array_equal(stream.generate(netsize, nlws, nplw).edges, links)
    _, seed, rand_state = (GOLDEN / f"{name}.state").read_text().split()
    assert stream.state == (int(seed), int(rand_state))


def test_worlds():
    net = rux.Stream(0, 20057).generate(12, 2, 3)  # the golden case with a new world
    worlds = net.worlds
    np.testing.assert_array_equal(worlds[:6], [0, 0, 0, 1, 1, 1])
    assert net.number_of_worlds() == 3 == worlds.max() + 1
    assert np.all(np.diff(np.flatnonzero(worlds == 2)) == 1)  # a new world's nodes arrive together


def test_module_stream_starts_at_the_load_state_and_continues():
    expected, final = cli_networks(30, 3, 4, count=3)
    code = f"""
import rux
assert rux.get_state() == rux.LOAD_STATE == (10000000, 1), rux.get_state()
for _ in range(3):
    print(rux.generate(30, 3, 4).edges.tolist())
print(rux.get_state())
"""
    run = run_python(code)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert [eval(line) for line in lines[:3]] == [links.tolist() for links in expected]
    assert eval(lines[3]) == final


def test_module_stream_get_and_set():
    rux.set_state(rux.LOAD_STATE)
    first = rux.generate(30, 3, 4)
    after = rux.get_state()
    rux.set_state(rux.LOAD_STATE)
    np.testing.assert_array_equal(rux.generate(30, 3, 4).edges, first.edges)
    assert rux.get_state() == after


def test_seed_argument():
    rux.set_state(rux.LOAD_STATE)
    expected = rux.Stream(seed=42).generate(100, 2, 3)
    np.testing.assert_array_equal(rux.generate(100, 2, 3, seed=42).edges, expected.edges)
    np.testing.assert_array_equal(rux.generate(100, 2, 3, seed=42).edges, expected.edges)  # fresh each time
    assert rux.get_state() == rux.LOAD_STATE  # the module-level stream did not move

    stream = rux.Stream(seed=42)
    np.testing.assert_array_equal(rux.generate(100, 2, 3, seed=stream).edges, expected.edges)
    assert stream.state != (42, 1)  # a Stream given as seed= is drawn from
    np.testing.assert_array_equal(rux.generate(100, 2, 3, stream=rux.Stream(42)).edges, expected.edges)


def test_state_round_trip():
    stream = rux.Stream(seed=7, rand_state=99)
    assert stream.state == (7, 99) and stream.seed == 7 and stream.rand_state == 99
    saved = stream.state
    first = stream.generate(200, 4, 3)
    moved = stream.state
    stream.state = saved
    np.testing.assert_array_equal(stream.generate(200, 4, 3).edges, first.edges)
    assert stream.state == moved
    assert repr(stream) == "rux.Stream(seed=%d, rand_state=%d)" % moved


@pytest.mark.parametrize("duplicate", [copy.copy, copy.deepcopy, lambda s: pickle.loads(pickle.dumps(s))])
def test_copies_are_independent_streams(duplicate):
    stream = rux.Stream(seed=5)
    stream.generate(50, 2, 3)
    twin = duplicate(stream)
    assert twin is not stream and twin.state == stream.state
    np.testing.assert_array_equal(twin.generate(50, 2, 3).edges, stream.generate(50, 2, 3).edges)
    twin.generate(50, 2, 3)
    assert twin.state != stream.state


@pytest.mark.parametrize("threads", [0, 1, 4])
def test_threads_do_not_change_the_network(threads):
    expected, final = cli_networks(3000, 10, 5, state=(12345, 678))
    stream = rux.Stream(12345, 678)
    np.testing.assert_array_equal(stream.generate(3000, 10, 5, threads=threads).edges, expected[0])
    assert stream.state == final
