"""Python threads: calls on one stream run one after another, and a call
lets other threads run while the network grows."""
import threading
import time

import pytest
import rux

SHAPE = (3000, 10, 5)
CALLS = 6


def networks_from_threads(generate, threads=2):
    results = []
    lock = threading.Lock()

    def work():
        for _ in range(CALLS):
            edges = generate().edges.tobytes()
            with lock:
                results.append(edges)

    workers = [threading.Thread(target=work) for _ in range(threads)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    return results


@pytest.mark.parametrize("kind", ["module", "stream"])
def test_two_threads_give_the_sequential_networks(kind):
    reference = rux.Stream()
    expected = [reference.generate(*SHAPE).edges.tobytes() for _ in range(2 * CALLS)]
    if kind == "module":
        rux.set_state(rux.LOAD_STATE)
        got = networks_from_threads(lambda: rux.generate(*SHAPE))
        final = rux.get_state()
    else:
        stream = rux.Stream()
        got = networks_from_threads(lambda: stream.generate(*SHAPE))
        final = stream.state
    assert sorted(got) == sorted(expected)  # every network once: no draw shared, none lost
    assert final == reference.state


def test_other_threads_run_during_a_call():
    ticks = 0
    done = threading.Event()

    def tick():
        nonlocal ticks
        while not done.is_set():
            ticks += 1
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    start = time.perf_counter()
    ticks_at_start = ticks
    rux.generate(30000, 10, 5, seed=1)
    seconds = time.perf_counter() - start
    ticks_during = ticks - ticks_at_start
    done.set()
    ticker.join()
    # Holding the GIL for the call would leave the ticker at most a tick or two.
    assert ticks_during >= min(20, int(seconds / 0.01)), (ticks_during, seconds)
