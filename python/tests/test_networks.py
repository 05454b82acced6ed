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


PICKLES = [lambda x, p=p: pickle.loads(pickle.dumps(x, protocol=p)) for p in range(pickle.HIGHEST_PROTOCOL + 1)]


@pytest.mark.parametrize("duplicate", [copy.copy, copy.deepcopy] + PICKLES)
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


@pytest.mark.parametrize("duplicate", [copy.copy, copy.deepcopy] + PICKLES)
@pytest.mark.parametrize("shape", [(300, 3, 4), (5, 5, 1)])
def test_network_copies_are_equal(duplicate, shape):
    net = rux.generate(*shape, seed=11)
    twin = duplicate(net)
    assert twin == net and hash(twin) == hash(net)
    np.testing.assert_array_equal(twin.edges, net.edges)
    np.testing.assert_array_equal(twin.worlds, net.worlds)


def test_networks_of_older_pickles_load():
    net = rux.generate(300, 3, 4, seed=11)
    state = (300, net.number_of_worlds(), net.number_of_edges(), net.edges.tobytes(), net.worlds.tobytes())
    old = rux.Network.__new__(rux.Network)
    old.__setstate__(state)  # what unpickling a network of an older version does
    assert old == net
    stream = rux.Stream.__new__(rux.Stream)
    stream.__setstate__((5, 6))
    assert stream.state == (5, 6)


def test_equality_and_hashing():
    a, b, c = rux.generate(200, 2, 3, seed=1), rux.generate(200, 2, 3, seed=1), rux.generate(200, 2, 3, seed=2)
    assert a == b and hash(a) == hash(b) and a != c and len({a, b, c}) == 2
    assert a != a.edges.tolist() and (a == "network") is False
    assert rux.Network([[0, 1]], [0, 0]) != rux.Network([[0, 1]], [0, 1])  # the worlds count

    s, t = rux.Stream(5, 6), rux.Stream(5, 6)
    assert s == t and s != rux.Stream(5, 7)
    s.generate(30, 2, 3)
    assert s != t  # equality compares the states now
    with pytest.raises(TypeError):
        hash(s)  # a stream changes: not hashable


def test_network_from_arrays():
    net = rux.Stream(0, 20057).generate(12, 2, 3)
    same = rux.Network(net.edges, net.worlds)
    assert same == net and same.number_of_worlds() == 3
    shuffled = net.edges[np.random.default_rng(1).permutation(len(net.edges))][:, ::-1]
    assert rux.Network(shuffled.astype(np.int64), net.worlds.tolist()) == net  # any order, either way round
    empty = rux.Network([], [0, 0, 1])
    assert empty.number_of_edges() == 0 and empty.edges.shape == (0, 2) and empty.number_of_worlds() == 2
    np.testing.assert_array_equal(rux.Network([(2, 0), (1, 0)], [0, 0, 0]).edges, [[0, 1], [0, 2]])


def test_seed_objects():
    random = pytest.importorskip("random")
    rux.set_state(rux.LOAD_STATE)
    job = lambda i: rux.Stream.job(int(i)).generate(300, 3, 4)

    sequence = np.random.SeedSequence(2024)
    first = rux.generate(300, 3, 4, seed=sequence)
    assert first == rux.generate(300, 3, 4, seed=sequence)  # not advanced: the same network again
    assert first == rux.generate(300, 3, 4, seed=np.random.SeedSequence(2024))
    assert first == job(int(sequence.generate_state(1, np.uint64)[0]) % 2147483646)
    assert first != rux.generate(300, 3, 4, seed=np.random.SeedSequence(2025))

    generator = np.random.default_rng(7)
    a, b = rux.generate(300, 3, 4, seed=generator), rux.generate(300, 3, 4, seed=generator)
    assert a != b  # advanced by one draw each time
    twin = np.random.default_rng(7)
    assert [a, b] == [job(twin.integers(2147483646)), job(twin.integers(2147483646))]
    assert generator.integers(10**9) == twin.integers(10**9)

    source = random.Random(7)
    a = rux.generate(300, 3, 4, seed=source)
    twin = random.Random(7)
    assert a == job(twin.randrange(2147483646)) and source.random() == twin.random()
    assert rux.get_state() == rux.LOAD_STATE
