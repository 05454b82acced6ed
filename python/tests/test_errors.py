"""Bad arguments, bad states and out-of-memory calls raise, and none of them
moves a stream."""
import textwrap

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

