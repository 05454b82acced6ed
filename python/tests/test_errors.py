"""Bad arguments, bad states and out-of-memory calls raise, and none of them
moves a stream."""
import textwrap

import numpy as np
import pytest
import rux

from conftest import run_python

BAD_SHAPES = [
    ((10, 0, 3), "NLWs must be at least 1"),
    ((10, 2, 0), "NpLW must be at least 1"),
    ((10, 2, -3), "NpLW must be at least 1"),
    ((5, 2, 3), "NLWs*NpLW must not exceed NetSize"),
    ((10, 5, 1), "NpLW must be at least 2 when NetSize exceeds NLWs*NpLW"),
    ((2**31, 1, 2), "NetSize must lie in the 32-bit signed range"),
    ((10**30, 1, 2), "NetSize must lie in the 32-bit signed range"),
    ((10, -(10**30), 2), "NLWs must lie in the 32-bit signed range"),
    ((2**31 - 1, 65536, 65536), "NLWs*NpLW must not exceed NetSize"),
]


@pytest.mark.parametrize("args,message", BAD_SHAPES)
def test_bad_arguments(args, message):
    stream = rux.Stream(seed=9)
    rux.set_state((123, 456))
    for call in (lambda: rux.generate(*args), lambda: stream.generate(*args),
                 lambda: rux.generate(*args, seed=stream)):
        with pytest.raises(ValueError, match="^" + message.replace("*", r"\*") + "$"):
            call()
    assert stream.state == (9, 1) and rux.get_state() == (123, 456)


@pytest.mark.parametrize("kwargs,error", [
    (dict(seed=1.5), TypeError),
    (dict(seed="1"), TypeError),
    (dict(stream=1), TypeError),
    (dict(stream=rux.Stream(), seed=1), TypeError),
    (dict(seed=-1), ValueError),
    (dict(seed=2**31 - 1), ValueError),
    (dict(seed=2**64), ValueError),
    (dict(threads=-1), ValueError),
])
def test_bad_options(kwargs, error):
    rux.set_state((123, 456))
    with pytest.raises(error):
        rux.generate(10, 2, 3, **kwargs)
    assert rux.get_state() == (123, 456)


@pytest.mark.parametrize("threads", [-1, 257, 10**6, 2**31, 2**64])
def test_thread_counts_outside_the_range(threads):
    """threads= by the rule of every front end: 0 .. 256, refused with the
    same message as --threads and RUX_THREADS, never cut to the range."""
    message = f"threads must be a whole number from 0 (the default count) to 256, not '{threads}'"
    stream = rux.Stream(seed=9)
    rux.set_state((123, 456))
    for call in (lambda: rux.generate(10, 2, 3, threads=threads),
                 lambda: stream.generate(10, 2, 3, threads=threads),
                 lambda: rux.ensemble(2, 10, 2, 3, threads=threads)):
        with pytest.raises(ValueError, match="^" + message.replace("(", r"\(").replace(")", r"\)") + "$"):
            call()
    assert stream.state == (9, 1) and rux.get_state() == (123, 456)
    assert (rux.generate(10, 2, 3, seed=1, threads=256).edges.tobytes()
            == rux.generate(10, 2, 3, seed=1, threads=1).edges.tobytes())


@pytest.mark.parametrize("args", [(10.0, 2, 3), ("10", 2, 3), (None, 2, 3)])
def test_arguments_must_be_integers(args):
    with pytest.raises(TypeError):
        rux.generate(*args)


def test_numpy_integers_are_accepted():
    np = pytest.importorskip("numpy")
    net = rux.generate(np.int64(30), np.int32(3), np.uint8(4), seed=np.int64(5))
    assert net.number_of_nodes() == 30


@pytest.mark.parametrize("state,error,message", [
    ((2147483647, 1), ValueError, "Seed must lie in 0 .. 2147483646"),
    ((-1, 1), ValueError, "Seed must lie in 0 .. 2147483646"),
    ((1, 2**32), ValueError, "rand_state must lie in 0 .. 4294967295"),
    ((1, -1), ValueError, "rand_state must lie in 0 .. 4294967295"),
    ((1,), TypeError, "pair"),
    ((1, 2, 3), TypeError, "pair"),
    (5, TypeError, "pair"),
])
def test_bad_states(state, error, message):
    stream = rux.Stream(seed=8, rand_state=9)
    with pytest.raises(error, match=message):
        stream.state = state
    assert stream.state == (8, 9)
    rux.set_state((8, 9))
    with pytest.raises(error, match=message):
        rux.set_state(state)
    assert rux.get_state() == (8, 9)
    if isinstance(state, tuple) and len(state) == 2:
        with pytest.raises(error, match=message):
            rux.Stream(*state)


def test_out_of_memory_raises_memory_error_and_keeps_the_stream():
    # Capped address space: the generator's state for 10^8 nodes cannot be had.
    code = textwrap.dedent("""
        import resource
        import rux
        stream = rux.Stream(seed=77)
        isolated = rux.generate(60000, 60000, 1, seed=1)  # its dense matrix takes 28.8 GB
        limit = 1 << 30
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        for call in (lambda: rux.generate(10**8, 2, 3), lambda: stream.generate(10**8, 2, 3),
                     isolated.to_dense):
            try:
                call()
            except MemoryError:
                pass
            else:
                raise SystemExit("no MemoryError")
        assert rux.get_state() == rux.LOAD_STATE and stream.state == (77, 1)
        net = rux.generate(30, 3, 4)  # the module still works, from the load state
        print(net.number_of_edges(), rux.get_state() != rux.LOAD_STATE)
    """)
    run = run_python(code)
    assert run.returncode == 0, run.stdout + run.stderr
    assert run.stdout.split()[1] == "True"



def old_state(net):
    """The state that older versions pickled a network as."""
    return (net.number_of_nodes(), net.number_of_worlds(), net.number_of_edges(), net.edges.tobytes(),
            net.worlds.tobytes())


SIX = rux.Stream(0, 20057).generate(12, 2, 3)  # 12 nodes, 3 worlds
LINKS, WORLDS = SIX.edges.tobytes(), SIX.worlds.tobytes()
L = SIX.number_of_edges()
MALFORMED_STATES = [
    ((2**31, 3, L, LINKS, WORLDS), ValueError),
    ((1.5, 3, L, LINKS, WORLDS), TypeError),
    ((None, 3, L, LINKS, WORLDS), TypeError),
    ((12, 3, -1, LINKS, WORLDS), ValueError),
    ((12, 3, 2**64, LINKS, WORLDS), ValueError),
    ((12, 0, L, LINKS, WORLDS), ValueError),
    ((12, 13, L, LINKS, WORLDS), ValueError),
    ((12, 4, L, LINKS, WORLDS), ValueError),          # world 3 has no node
    ((12, 2, L, LINKS, WORLDS), ValueError),          # a node in world 2 of 2
    ((12, 3, L + 1, LINKS, WORLDS), ValueError),      # the bytes hold fewer links
    ((12, 3, L, LINKS[:-1], WORLDS), ValueError),
    ((12, 3, L, LINKS[8:] + LINKS[:8], WORLDS), ValueError),  # not sorted
    ((12, 3, L, "links", WORLDS), TypeError),
    ((12, 3, L, LINKS, list(WORLDS)), TypeError),
    ((12, 3, L, LINKS), ValueError),
    ([12, 3, L, LINKS, WORLDS], TypeError),
    (None, TypeError),
]


@pytest.mark.parametrize("state,error", MALFORMED_STATES, ids=range(len(MALFORMED_STATES)))
def test_malformed_network_states(state, error):
    fresh = rux.Network.__new__(rux.Network)
    with pytest.raises(error):
        fresh.__setstate__(state)
    with pytest.raises(TypeError, match="holds nothing"):
        len(fresh)  # a failed __setstate__ leaves it empty
    fresh.__setstate__(old_state(SIX))  # and it can still be set up
    assert fresh == SIX


def test_set_up_objects_refuse_a_new_state():
    net, stream = rux.generate(30, 2, 3, seed=1), rux.Stream(5, 6)
    with pytest.raises(TypeError, match="already set up"):
        net.__setstate__(old_state(rux.generate(30, 2, 3, seed=2)))
    with pytest.raises(TypeError, match="already set up"):
        stream.__setstate__((7, 8))
    assert net == rux.generate(30, 2, 3, seed=1) and stream.state == (5, 6)


@pytest.mark.parametrize("edges,worlds,error,message", [
    ([[0, 0]], [0, 0], ValueError, "two different nodes"),
    ([[0, 1], [1, 0]], [0, 0], ValueError, "twice"),
    ([[0, 2]], [0, 0], ValueError, "nodes of 0 .. N-1"),
    ([[-1, 1]], [0, 0], ValueError, "nodes of 0 .. N-1"),
    ([[0, 1, 2]], [0, 0, 0], ValueError, r"shape \(L, 2\)"),
    ([0, 1], [0, 0], ValueError, r"shape \(L, 2\)"),
    ([[0.0, 1.0]], [0, 0], TypeError, "integers"),
    ([[0, 1]], [0.0, 0.0], TypeError, "integers"),
    ([[0, 1]], [[0, 0]], ValueError, r"shape \(N,\)"),
    ([[0, 1]], [], ValueError, "at least one node"),
    ([[0, 1]], [0, 2, 2], ValueError, "world 1 of the network has no node"),
    ([[0, 1]], [0, -1], ValueError, "worlds must lie in"),
    (np.array([[0, 2**63]], dtype=np.uint64), [0, 0], ValueError, "nodes of 0 .. N-1"),
])
def test_network_from_bad_arrays(edges, worlds, error, message):
    with pytest.raises(error, match=message):
        rux.Network(edges, worlds)


@pytest.mark.parametrize("seed", [1.5, "7", object(), np.random.RandomState(1)], ids=repr)
def test_bad_seed_objects(seed):
    with pytest.raises(TypeError, match="seed= takes an int, a rux.Stream, a numpy.random.Generator"):
        rux.generate(10, 2, 3, seed=seed)
